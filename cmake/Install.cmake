# Installs the suite as a Linux desktop program (cmake --install) and packs it as a Debian
# package (cpack, in the build folder). Everything here is for Linux desktops only.
if(NOT (UNIX AND NOT APPLE))
  return()
endif()

include(GNUInstallDirs)
set(velmor_linux ${PROJECT_SOURCE_DIR}/packaging/linux)

# All programs in one folder: the runner takes the reader from its own folder first.
foreach(program velmor_prog tamrix config velmor_table)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The reader's window, loaded by tamrix when it is shown (reader/CMakeLists.txt).
if(TARGET tamrix_window)
  install(TARGETS tamrix_window LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/velmor)
endif()
install(PROGRAMS ${velmor_linux}/velmor-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
# The demo script sits beside the examples as it does in the sources, so it finds demo.cr.
install(PROGRAMS ${PROJECT_SOURCE_DIR}/table/demo/run-demo.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velmor/demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/velmor/examples)

foreach(entry runner reader setup table)
  install(FILES ${velmor_linux}/applications/velmor-${entry}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${velmor_linux}/icons/velmor-${entry}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endforeach()
install(FILES ${velmor_linux}/velmor-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME velmor.xml)

# The README with the pictures it shows.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILES_MATCHING PATTERN "*.png")

# Debian keeps changelogs and manual pages compressed, without a time stamp in the gzip header.
# velmor_gzipped(<text file> <name>): builds <name>.gz in the build folder, path in velmor_gz.
function(velmor_gzipped source name)
  set(plain ${CMAKE_BINARY_DIR}/packaging/${name})
  add_custom_command(
    OUTPUT ${plain}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}
    COMMAND gzip -9nf ${plain}
    DEPENDS ${source}
    VERBATIM)
  set(velmor_gz ${plain}.gz PARENT_SCOPE)
endfunction()

velmor_gzipped(${velmor_linux}/changelog changelog.Debian)
set(velmor_compressed ${velmor_gz})
install(FILES ${velmor_gz} ${velmor_linux}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The manual pages in English, and in German under the language's own folder.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/de)
foreach(language "" de)
  foreach(page velmor_prog tamrix config velmor_table velmor-demo)
    if(language)
      set(page_path ${language}/${page}.1)
      set(man_folder ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    else()
      set(page_path ${page}.1)
      set(man_folder ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    configure_file(${velmor_linux}/man/${page_path}
                   ${CMAKE_BINARY_DIR}/packaging/man-source/${page_path} @ONLY)
    velmor_gzipped(${CMAKE_BINARY_DIR}/packaging/man-source/${page_path} ${page_path})
    list(APPEND velmor_compressed ${velmor_gz})
    install(FILES ${velmor_gz} DESTINATION ${man_folder})
  endforeach()
endforeach()
add_custom_target(velmor_compressed_docs ALL DEPENDS ${velmor_compressed})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmor developers")
set(CPACK_PACKAGE_CONTACT "Velmor developers <velmor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plays a roulette table on the screen with betting scripts")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${velmor_linux}/description.txt)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
# The package's version is the project's with the revision of the changelog's last entry:
# "velmor (1.0.0-1)" is the first package of 1.0.0.
file(STRINGS ${velmor_linux}/changelog velmor_changelog_top LIMIT_COUNT 1)
if(NOT velmor_changelog_top MATCHES "^velmor \\(([^-]+)-([0-9]+)\\)")
  message(FATAL_ERROR "packaging/linux/changelog: no entry \"velmor (VERSION-REVISION)\" on top")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/linux/changelog: the last entry is for ${CMAKE_MATCH_1}, "
                  "the project is ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": that section keeps its programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the demo drives the windows with xdotool and starts
# a virtual X server when there is no display. On a Wayland desktop the programs' own windows
# are Wayland windows with Qt's plugin for it. The reader's text recognition needs Tesseract,
# Leptonica and the English language data (eng.traineddata), which no library pulls in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdotool, libtesseract5 (>= 5), liblept5, tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb, imagemagick, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
