# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian packages.
#
#   cmake --install BUILD [--prefix DIR]     puts everything under DIR (the configured prefix,
#                                            default /usr/local)
#   cpack --config BUILD/CPackConfig.cmake   builds the packages linwerk and linwerk-cli
#                                            (configure with -DCMAKE_INSTALL_PREFIX=/usr)
#
# What goes where (relative to the prefix), by component:
#   cli      bin/linwerk-cli
#            share/bash-completion/completions/linwerk-cli
#            share/man/man1/linwerk-cli.1.gz
#            share/doc/linwerk-cli/           copyright, changelog.gz, examples/ (the package's
#                                             only)
#   desktop  bin/linwerk
#            share/applications/              linwerk.desktop
#            share/metainfo/                  ID.metainfo.xml (the software centres' entry)
#            share/mime/packages/             linwerk.xml (the .ntw and .scr file types)
#            share/icons/hicolor/*/apps/      linwerk.png at 16 to 256 pixels, linwerk.svg
#            share/man/man1/linwerk.1.gz
#            share/doc/linwerk/               user-guide.md, screenshots/, README.md,
#                                             examples/, copyright, changelog.gz (package only)
# The desktop component is the package linwerk, the cli component the package linwerk-cli,
# which needs no Qt.
include_guard(GLOBAL)

set(linwerk_source ${PROJECT_SOURCE_DIR})

# Who answers for the packages, and where the project lives on the web: the packages' and the
# software centres' contact, home page and screenshots.
set(LINWERK_MAINTAINER "Linwerk developers <linwerk@example.org>"
    CACHE STRING "The packages' maintainer: name <address>")
set(LINWERK_HOMEPAGE "https://linwerk.example.org"
    CACHE STRING "The project's home page; its screenshots/ hold those of docs/screenshots")
set(LINWERK_APP_ID "org.example.linwerk"
    CACHE STRING "The reverse-domain name that identifies the program in software centres")

# [SECTION] The programs.
# Installed programs lose the compilers' version notes (.comment), which Debian strips from
# every binary it ships; after the strip of a package build, which leaves them.
function(linwerk_install_program target component)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${target}\")"
            COMPONENT ${component})
  endif()
endfunction()

linwerk_install_program(linwerk-cli cli)
install(FILES ${PROJECT_BINARY_DIR}/completion/linwerk-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)
if(TARGET linwerk)
  linwerk_install_program(linwerk desktop)
endif()

# [SECTION] The desktop program's entry, metainfo, file types and icons, only where the
# program is built.
if(TARGET linwerk)
  install(FILES ${linwerk_source}/data/linwerk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
  configure_file(${linwerk_source}/data/linwerk.metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/data/${LINWERK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/data/${LINWERK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
  install(FILES ${linwerk_source}/data/linwerk-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME linwerk.xml
          COMPONENT desktop)
  install(DIRECTORY ${linwerk_source}/data/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT desktop FILES_MATCHING PATTERN "linwerk.png" PATTERN "linwerk.svg")
endif()

# [SECTION] Manual pages, naming the documentation folder of this prefix and compressed as
# Debian keeps them (-n: no time stamp, so the package is the same from build to build). They
# are made when CMake configures, so that `cmake --install` needs no target besides the
# programs.
find_program(LINWERK_GZIP gzip)

# Writes `content` to `output`, or `output`.gz when gzip is there; sets `made` to that file.
function(linwerk_write_doc output content made)
  file(CONFIGURE OUTPUT ${output} CONTENT "${content}" @ONLY)
  if(NOT LINWERK_GZIP)
    set(${made} ${output} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${LINWERK_GZIP} -9 -n -c ${output} OUTPUT_FILE ${output}.gz
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress ${output}")
  endif()
  set(${made} ${output}.gz PARENT_SCOPE)
endfunction()

set(linwerk_man_pages linwerk-cli.1:cli)
if(TARGET linwerk)
  list(APPEND linwerk_man_pages linwerk.1:desktop)
endif()
foreach(entry IN LISTS linwerk_man_pages)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 page)
  list(GET entry 1 component)
  set(source ${linwerk_source}/docs/${page})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  # The pages name the folder of the package, /usr/share/doc/linwerk.
  string(REPLACE "/usr/share/doc/linwerk" "${CMAKE_INSTALL_FULL_DOCDIR}" text "${text}")
  linwerk_write_doc(${PROJECT_BINARY_DIR}/man/${page} "${text}" made)
  install(FILES ${made} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()

# [SECTION] The user guide with its pictures, the read-me and the examples.
install(FILES ${linwerk_source}/docs/user-guide.md ${linwerk_source}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT desktop)
install(DIRECTORY ${linwerk_source}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT desktop FILES_MATCHING PATTERN "*.png")
file(GLOB linwerk_examples ${linwerk_source}/examples/*.scr ${linwerk_source}/examples/*.ntw
     ${linwerk_source}/examples/*.geojson)
install(FILES ${linwerk_examples} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        COMPONENT desktop)
# The command-line package carries them too, in its own folder, for its manual page's examples
# without the desktop program; a plain installation has them once, above.
install(FILES ${linwerk_examples} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/linwerk-cli/examples
        COMPONENT cli EXCLUDE_FROM_ALL)

# [SECTION] What Debian asks of every package, in each package's own documentation folder:
# the machine-readable copyright file and the changelog (changelog.gz: the packages are
# native). Only the packages carry them; `cmake --install` leaves them out.
configure_file(${linwerk_source}/packaging/debian/copyright
               ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                       ${linwerk_source}/packaging/debian/changelog)
file(READ ${linwerk_source}/packaging/debian/changelog text)
linwerk_write_doc(${PROJECT_BINARY_DIR}/debian/changelog "${text}" linwerk_changelog)
foreach(entry IN ITEMS linwerk:desktop linwerk-cli:cli)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 package)
  list(GET entry 1 component)
  install(FILES ${PROJECT_BINARY_DIR}/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component}
          EXCLUDE_FROM_ALL)
  install(FILES ${linwerk_changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          RENAME changelog.gz COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

# [SECTION] The install check: installs into a scratch prefix and checks what a user finds there.
if(BUILD_TESTING)
  add_test(NAME install_layout
           COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${PROJECT_BINARY_DIR}
                   -D SCRATCH=${PROJECT_BINARY_DIR}/install-check -D GUI=$<TARGET_EXISTS:linwerk>
                   -D APP_ID=${LINWERK_APP_ID} -D DOCDIR=${CMAKE_INSTALL_FULL_DOCDIR}
                   -P ${linwerk_source}/cmake/CheckInstall.cmake)
  set_tests_properties(install_layout PROPERTIES LABELS install)
endif()

# [SECTION] The Debian packages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linwerk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LINWERK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LINWERK_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LINWERK_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli)
if(TARGET linwerk)
  list(APPEND CPACK_COMPONENTS_ALL desktop)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries each program links against (Qt, the C++ runtime) become its package's
# dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

# Each package's description below begins with its own summary line. CPack puts a summary of
# its own in front unless the summary is CPack's default, so it is left at that.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME linwerk)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_RECOMMENDS linwerk-cli)
# The summary is the first line of a package's description; cpack indents the rest.
set(CPACK_DEBIAN_DESKTOP_DESCRIPTION
    "route planner for a rail network
Linwerk finds the quickest route between two stations of a rail network:
pick a start and a destination station, press Go, and read the route
node by node with its travel time in seconds. Networks are built in its
editor, saved as network files (.ntw), generated from plain-text scripts
(.scr), or imported from published GTFS timetable feeds (.zip).

The package holds the desktop program linwerk, its user guide and example
networks.")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME linwerk-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SUGGESTS linwerk)
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "route planner for a rail network, command-line program
linwerk-cli runs the quickest-route search of Linwerk on network files
(.ntw), scripts (.scr) and GTFS timetable feeds (.zip), for shell scripts
and for checking networks. Its commands: route (with route options such as
a change penalty or stations to pass), matrix, reach and compare (travel
times between many stations, and what a change did to them), check (what
is worth knowing about a network), map (the network, a route, a reach or
a comparison drawn as SVG), dump (the network as JSON), import (a script
made a network file), gtfs (a feed made a network file, with its
stations' coordinates) and section-time. It needs no graphical
environment; bash completion is included.

The package holds example networks; the user guide comes with the package
linwerk.")
include(CPack)
