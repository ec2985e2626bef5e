# Installation and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]     puts everything under DIR (default /usr/local)
#   cpack --config BUILD/CPackConfig.cmake   builds linwerk_VERSION_ARCH.deb (prefix /usr)
#
# What goes where (relative to the prefix):
#   bin/                                   linwerk, linwerk-cli (their own install rules)
#   share/applications/                    linwerk.desktop
#   share/mime/packages/                   linwerk.xml (the .ntw and .scr file types)
#   share/icons/hicolor/32x32/apps/        linwerk.png
#   share/man/man1/                        linwerk.1.gz, linwerk-cli.1.gz
#   share/doc/linwerk/                     user-guide.md, screenshots/, README.md
#   share/doc/linwerk/examples/            the example scripts and network files
include_guard(GLOBAL)

set(linwerk_source ${PROJECT_SOURCE_DIR})

# [SECTION] The desktop program's entry and icon, only where the program is built.
if(TARGET linwerk)
  install(FILES ${linwerk_source}/data/linwerk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${linwerk_source}/data/icons/hicolor/32x32/apps/linwerk.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
  # The file types of network files and scripts, which the desktop entry declares.
  install(FILES ${linwerk_source}/data/linwerk-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME linwerk.xml)
endif()

# [SECTION] Manual pages, compressed as Debian keeps them (-n: no time stamp, so the package
# is the same from build to build).
find_program(LINWERK_GZIP gzip)
set(linwerk_man_pages linwerk-cli.1)
if(TARGET linwerk)
  list(APPEND linwerk_man_pages linwerk.1)
endif()
set(linwerk_man_outputs)
foreach(page IN LISTS linwerk_man_pages)
  set(source ${linwerk_source}/docs/${page})
  set(copy ${PROJECT_BINARY_DIR}/man/${page})
  if(LINWERK_GZIP)
    add_custom_command(
      OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${LINWERK_GZIP} -9 -n -f ${copy}
      DEPENDS ${source}
      COMMENT "Compressing the manual page ${page}"
      VERBATIM)
    list(APPEND linwerk_man_outputs ${copy}.gz)
  else()
    configure_file(${source} ${copy} COPYONLY)
    list(APPEND linwerk_man_outputs ${copy})
  endif()
endforeach()
add_custom_target(linwerk_man_pages ALL DEPENDS ${linwerk_man_outputs})
install(FILES ${linwerk_man_outputs} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# [SECTION] The user guide with its pictures, the read-me and the examples.
install(FILES ${linwerk_source}/docs/user-guide.md ${linwerk_source}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${linwerk_source}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.png")
file(GLOB linwerk_examples ${linwerk_source}/examples/*.scr ${linwerk_source}/examples/*.ntw)
install(FILES ${linwerk_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# [SECTION] The install check: installs into a scratch prefix and checks what a user finds there.
if(BUILD_TESTING)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${PROJECT_BINARY_DIR}
                   -D SCRATCH=${PROJECT_BINARY_DIR}/install-check -D GUI=$<TARGET_EXISTS:linwerk>
                   -P ${linwerk_source}/cmake/CheckInstall.cmake)
  set_tests_properties(install_layout PROPERTIES LABELS install)
endif()

# [SECTION] The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linwerk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "route planner for a rail network")
# The summary is the first line of the package's description; cpack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Linwerk finds the quickest route between two stations of a rail network:
pick a start and a destination station, press Go, and read the route
node by node with its travel time in seconds. Networks are built in its
editor, saved as network files, or imported from plain-text scripts.

The package holds the desktop program linwerk, the command-line
companion linwerk-cli, the user guide and example networks.")
set(CPACK_PACKAGE_CONTACT "Linwerk developers <linwerk@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link against (Qt, the C++ runtime) become the dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
include(CPack)
