# Windows resources of the four programs: the icon (the Linux menu icon as a multi-size .ico),
# the version information and the application manifest, compiled by windres (CMake's RC
# language). Included by the top CMakeLists.txt once the programs exist.
# ImageMagick's convert, as Debian has it (a Windows "convert" is another program entirely);
# a build without it (natively on Windows) goes without these resources.
find_program(VELMOR_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VELMOR_CONVERT)
  message(STATUS "No ImageMagick in /usr/bin: the programs are built without icon, version and manifest")
  return()
endif()
enable_language(RC)

set(VELMOR_RC_VERSION4 "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(VELMOR_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")

# program:icon:description
foreach(entry
    "velmor_prog:runner:Velmor Script Runner"
    "tamrix:reader:Velmor Number Reader"
    "config:setup:Velmor Table Setup"
    "velmor_table:table:Velmor Practice Table")
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 VELMOR_RC_PROGRAM)
  list(GET entry 1 icon)
  list(GET entry 2 VELMOR_RC_DESCRIPTION)
  if(NOT TARGET ${VELMOR_RC_PROGRAM})
    continue()
  endif()
  set(out ${CMAKE_BINARY_DIR}/resources)
  set(svg ${PROJECT_SOURCE_DIR}/packaging/linux/icons/velmor-${icon}.svg)
  set(VELMOR_RC_ICON ${out}/velmor-${icon}.ico)
  set(VELMOR_RC_MANIFEST ${out}/${VELMOR_RC_PROGRAM}.manifest)
  # Drawn at configure time (the programs live in other folders, which a build rule of this
  # one would not reach); a changed SVG configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${svg})
  if(NOT EXISTS ${VELMOR_RC_ICON} OR ${svg} IS_NEWER_THAN ${VELMOR_RC_ICON}
     OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${VELMOR_RC_ICON})
    file(MAKE_DIRECTORY ${out})
    execute_process(COMMAND ${VELMOR_CONVERT} -background none -density 384 ${svg} -depth 8
                            -define icon:auto-resize=256,48,32,16 ${VELMOR_RC_ICON}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Could not draw ${VELMOR_RC_ICON} from ${svg}")
    endif()
  endif()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.manifest.in ${VELMOR_RC_MANIFEST} @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in ${out}/${VELMOR_RC_PROGRAM}.rc @ONLY)
  # windres does not report the files a script names: the icon and manifest as explicit inputs.
  # (Source properties belong to a folder: set in the program's own.)
  set_source_files_properties(${out}/${VELMOR_RC_PROGRAM}.rc TARGET_DIRECTORY ${VELMOR_RC_PROGRAM}
    PROPERTIES OBJECT_DEPENDS "${VELMOR_RC_ICON};${VELMOR_RC_MANIFEST}")
  target_sources(${VELMOR_RC_PROGRAM} PRIVATE ${out}/${VELMOR_RC_PROGRAM}.rc)
endforeach()
