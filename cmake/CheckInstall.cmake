# SPDX-License-Identifier: GPL-3.0-or-later
# The install check, run by CTest as
# `cmake -D BUILD_DIR=... -D SCRATCH=... -D GUI=0|1 -D APP_ID=... -D DOCDIR=... -P`:
# installs the build into a scratch prefix and checks what a user finds there: the programs,
# the desktop entry, metainfo, file types and icons, the manual pages naming the guide's
# folder DOCDIR, the user guide with every picture it shows, and example networks that the
# installed linwerk-cli can route on.

function(fail)
  string(JOIN "" message ${ARGN})
  message(FATAL_ERROR "install check: ${message}")
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${SCRATCH}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  fail("cmake --install failed: ${errors}")
endif()

set(doc ${SCRATCH}/share/doc/linwerk)
set(expected
    bin/linwerk-cli
    share/man/man1/linwerk-cli.1.gz
    share/doc/linwerk/user-guide.md
    share/doc/linwerk/README.md
    share/doc/linwerk/examples/small.scr
    share/doc/linwerk/examples/metro.scr
    share/doc/linwerk/examples/metro.ntw)
if(GUI)
  list(APPEND expected
       bin/linwerk
       share/man/man1/linwerk.1.gz
       share/applications/linwerk.desktop
       share/metainfo/${APP_ID}.metainfo.xml
       share/mime/packages/linwerk.xml
       share/icons/hicolor/scalable/apps/linwerk.svg)
  foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/linwerk.png)
  endforeach()
endif()
foreach(path IN LISTS expected)
  if(NOT EXISTS ${SCRATCH}/${path})
    fail("${path} was not installed")
  endif()
endforeach()
# The packages' own files stay out of a plain installation.
foreach(path share/doc/linwerk/copyright share/doc/linwerk/changelog.gz share/doc/linwerk-cli)
  if(EXISTS ${SCRATCH}/${path})
    fail("${path} is a package's file, but was installed")
  endif()
endforeach()

# Every picture the installed guide shows must be there beside it.
file(READ ${doc}/user-guide.md guide)
string(REGEX MATCHALL "!\\[[^]]*\\]\\([^)]+\\)" pictures "${guide}")
if(NOT pictures)
  fail("the user guide shows no pictures")
endif()
foreach(picture IN LISTS pictures)
  string(REGEX REPLACE "^.*\\(([^)]+)\\)$" "\\1" picture_path "${picture}")
  if(NOT EXISTS ${doc}/${picture_path})
    fail("the user guide shows ${picture_path}, which was not installed")
  endif()
endforeach()

# The installed programs run from where they were installed.
set(cli ${SCRATCH}/bin/linwerk-cli)
execute_process(COMMAND ${cli} --help RESULT_VARIABLE status OUTPUT_VARIABLE help)
if(NOT status EQUAL 0 OR NOT help MATCHES "usage: linwerk-cli route")
  fail("the installed linwerk-cli --help gave status ${status}:\n${help}")
endif()
foreach(example metro.ntw metro.scr)
  execute_process(COMMAND ${cli} route ${doc}/examples/${example} Central University
                  RESULT_VARIABLE status OUTPUT_VARIABLE route ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT route MATCHES "^route: [1-9]" OR NOT route MATCHES "time: [0-9]+\n$")
    fail("no route from Central to University in the installed ${example} (status ${status}):\n"
         "${route}${errors}")
  endif()
endforeach()

# The manual pages render, and the desktop entry is valid, where the tools for that exist.
find_program(MAN man)
if(MAN)
  set(pages linwerk-cli)
  if(GUI)
    list(APPEND pages linwerk)
  endif()
  foreach(page IN LISTS pages)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 ${MAN} -l
                            ${SCRATCH}/share/man/man1/${page}.1.gz
                    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
    if(NOT status EQUAL 0 OR NOT text MATCHES "NAME" OR errors)
      fail("man -l ${page}.1.gz gave status ${status}: ${errors}")
    endif()
    string(REGEX REPLACE "[ \n]+" " " flowing "${text}")
    if(NOT flowing MATCHES "${DOCDIR}/user-guide.md")
      fail("the manual page ${page} does not name the guide at ${DOCDIR}/user-guide.md")
    endif()
  endforeach()
endif()
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(GUI AND DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${SCRATCH}/share/applications/linwerk.desktop
                  RESULT_VARIABLE status OUTPUT_VARIABLE problems ERROR_VARIABLE problems)
  if(NOT status EQUAL 0 OR problems)
    fail("the installed desktop entry is not valid: ${problems}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(GUI AND APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net
                          ${SCRATCH}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE status OUTPUT_VARIABLE problems ERROR_VARIABLE problems)
  if(NOT status EQUAL 0)
    fail("appstreamcli does not pass the installed metainfo: ${problems}")
  endif()
endif()

# The file types are what the desktop entry declares, and the MIME database takes them.
if(GUI)
  file(READ ${SCRATCH}/share/applications/linwerk.desktop entry)
  if(NOT entry MATCHES "Exec=linwerk %f")
    fail("the desktop entry does not hand a file to linwerk")
  endif()
  foreach(type application/x-linwerk-network text/x-linwerk-script)
    if(NOT entry MATCHES "\nMimeType=([^\n]*;)?${type};")
      fail("the desktop entry does not declare ${type}")
    endif()
  endforeach()
endif()
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(GUI AND UPDATE_MIME_DATABASE)
  set(mime ${SCRATCH}/share/mime)
  execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${mime} RESULT_VARIABLE status
                  OUTPUT_VARIABLE problems ERROR_VARIABLE problems)
  file(READ ${mime}/globs2 globs)
  if(NOT status EQUAL 0 OR NOT globs MATCHES "application/x-linwerk-network:\\*\\.ntw"
     OR NOT globs MATCHES "text/x-linwerk-script:\\*\\.scr")
    fail("the MIME database does not take the file types (status ${status}): ${problems}")
  endif()
endif()

file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "install check: everything in place under the scratch prefix")
