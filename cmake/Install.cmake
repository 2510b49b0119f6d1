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

# Debian keeps a package's changelog compressed, without a time stamp in the gzip header.
set(velmor_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
add_custom_command(
  OUTPUT ${velmor_changelog}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${velmor_linux}/changelog ${velmor_changelog}
  COMMAND gzip -9nf ${velmor_changelog}
  DEPENDS ${velmor_linux}/changelog
  VERBATIM)
add_custom_target(velmor_changelog ALL DEPENDS ${velmor_changelog}.gz)
install(FILES ${velmor_changelog}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmor developers")
set(CPACK_PACKAGE_CONTACT "Velmor developers <velmor@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plays a roulette table on the screen with betting scripts")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${velmor_linux}/description.txt)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the demo drives the windows with xdotool and starts
# a virtual X server when there is no display.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdotool")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb, imagemagick")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
