# SPDX-License-Identifier: GPL-3.0-or-later
# The include rule of the layers, run by CTest as
#   cmake -D COMPILER=... -D TARGETS=a|b -D DIRS_a=x|y ... -D SOURCE=... -D SCRATCH=...
#         -P layer_includes_check.cmake
# Each case compiles one #include with the include paths that a target compiles with (DIRS_*):
# a header of a layer the target may not use must not be found; one it may use must be, so
# that a refusal is the include's and not the compiler's. And every quoted include in src/ names
# its header from the top of src/ ("platform/headless/readback.h"), since a path relative to the
# including file ("headless/readback.h" in platform/, "../route/x.h") would pass the roots by.

cmake_minimum_required(VERSION 3.25)

# target | included header | found or refused
set(cases
    "linwerk_text|network/network.h|refused"
    "linwerk_network|text/name_compare.h|found"
    "linwerk_network|route/route_search.h|refused"
    "linwerk_network|files/file.h|refused"
    "linwerk_network|platform/services.h|refused"
    "linwerk_network|ui/program_state.h|refused"
    "linwerk_network|<QString>|refused"
    "linwerk_route|network/network.h|found"
    "linwerk_route|files/file.h|refused"
    "linwerk_route|platform/device_context.h|refused"
    "linwerk_route|ui/progress_bar.h|refused"
    "linwerk_route|analysis/ordered_rows.h|refused"
    "linwerk_analysis|route/route_search.h|found"
    "linwerk_analysis|network/network.h|found"
    "linwerk_analysis|files/file.h|refused"
    "linwerk_analysis|platform/services.h|refused"
    "linwerk_analysis|ui/current_network.h|refused"
    "linwerk_analysis|cli/text_output.h|refused"
    "linwerk_analysis|<QString>|refused"
    "linwerk_analysis|timetable/timetable.h|found"
    "linwerk_timetable|network/network.h|found"
    "linwerk_timetable|route/route_search.h|refused"
    "linwerk_timetable|files/file.h|refused"
    "linwerk_files|timetable/timetable.h|found"
    "linwerk_files|network/network.h|found"
    "linwerk_files|analysis/ordered_rows.h|refused"
    "linwerk_files|route/route_search.h|refused"
    "linwerk_files|platform/services.h|refused"
    "linwerk_files|ui/file_commands.h|refused"
    "linwerk_map|network/network.h|found"
    "linwerk_map|route/route_search.h|refused"
    "linwerk_map|files/file.h|refused"
    "linwerk_map|platform/services.h|refused"
    "linwerk_files|map/map_layout.h|refused"
    "linwerk-cli|map/map_layout.h|found"
    "linwerk_platform|platform/services.h|found"
    "linwerk_platform|text/cp1252.h|found"
    "linwerk_platform|network/network.h|refused"
    "linwerk_platform|route/route_search.h|refused"
    "linwerk_platform|files/file.h|refused"
    "linwerk_platform|resources/templates.h|refused"
    "linwerk_platform|ui/app.h|refused"
    "linwerk_platform|platform/headless/headless_backend.h|refused"
    "linwerk_platform|platform/qt/qt_application.h|refused"
    "linwerk_headless|platform/headless/readback.h|found"
    "linwerk_headless|network/network.h|refused"
    "linwerk_resources|platform/dialog_template.h|found"
    "linwerk_resources|network/network.h|refused"
    "linwerk_resources|ui/app.h|refused"
    "linwerk_ui|files/network_loading.h|found"
    "linwerk_ui|analysis/route_legs.h|found"
    "linwerk_ui|platform/headless/headless_backend.h|refused"
    "linwerk_ui|platform/qt/qt_application.h|refused"
    "linwerk-cli|files/network_loading.h|found"
    "linwerk-cli|analysis/travel_matrix.h|found"
    "linwerk-cli|platform/services.h|refused"
    "linwerk-cli|ui/app.h|refused"
    "linwerk-cli|resources/templates.h|refused"
    "linwerk_qt|<QApplication>|found"
    "linwerk_qt|network/network.h|refused"
    "linwerk_qt|resources/icon.h|refused"
    "linwerk_qt|ui/app.h|refused"
    "linwerk|platform/qt/qt_application.h|found"
    "linwerk|<QApplication>|refused")

# [SECTION] Quoted includes name their header from the top of src/

file(GLOB entries RELATIVE ${SOURCE}/src ${SOURCE}/src/*)
set(layer_folders)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE}/src/${entry})
    list(APPEND layer_folders ${entry})
  endif()
endforeach()
list(JOIN layer_folders "|" layer_alternatives)
file(GLOB_RECURSE code ${SOURCE}/src/*.h ${SOURCE}/src/*.cpp)
set(failures "")
foreach(file IN LISTS code)
  file(STRINGS ${file} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*$" "\\1" header "${line}")
    # The one header the build makes (the version and the installed paths), from a root that
    # holds nothing else.
    if(header STREQUAL "build_info.h")
      continue()
    endif()
    if(NOT header MATCHES "^(${layer_alternatives})/" OR header MATCHES "\\.\\.")
      file(RELATIVE_PATH shown ${SOURCE} ${file})
      string(APPEND failures "${shown} includes \"${header}\", not from the top of src/\n")
    elseif(NOT EXISTS ${SOURCE}/src/${header})
      file(RELATIVE_PATH shown ${SOURCE} ${file})
      string(APPEND failures "${shown} includes \"${header}\", which src/ does not hold\n")
    endif()
  endforeach()
endforeach()

# [SECTION] Each target finds the headers of the layers it may use, and no others

string(REPLACE "|" ";" targets "${TARGETS}")
file(MAKE_DIRECTORY ${SCRATCH})
set(checked 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  if(NOT target IN_LIST targets)
    continue()  # a target this build does not make (no desktop program)
  endif()
  if(NOT header MATCHES "^<")
    set(header "\"${header}\"")
  endif()
  set(source ${SCRATCH}/case.cpp)
  file(WRITE ${source} "#include ${header}\n")
  string(REPLACE "|" ";" dirs "${DIRS_${target}}")
  set(flags)
  foreach(dir IN LISTS dirs)
    list(APPEND flags -I${dir})
  endforeach()
  execute_process(COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${source}
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  math(EXPR checked "${checked} + 1")
  if(expected STREQUAL "found" AND NOT status EQUAL 0)
    string(APPEND failures "${target} cannot include ${header}, which it may use:\n${errors}\n")
  elseif(expected STREQUAL "refused" AND status EQUAL 0)
    string(APPEND failures "${target} can include ${header}, which it may not use\n")
  elseif(expected STREQUAL "refused" AND NOT errors MATCHES "No such file or directory")
    string(APPEND failures "${target} including ${header} fails for another reason:\n${errors}\n")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failures)
  message(FATAL_ERROR "layer includes:\n${failures}")
endif()
if(checked EQUAL 0)
  message(FATAL_ERROR "layer includes: no case was checked")
endif()
message(STATUS "layer includes: ${checked} cases as the layers allow")
