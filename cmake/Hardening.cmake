# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian asks of the programs it ships: checked string and memory functions
# where the compiler optimises (_FORTIFY_SOURCE needs it, and warns without), a guard on every
# stack frame that holds an array, and relocations that are resolved at start and then made
# read-only.
include_guard(GLOBAL)

option(LINWERK_HARDENING "Build with the hardening flags of Debian's packages" ON)
if(LINWERK_HARDENING)
  add_compile_options(-fstack-protector-strong)
  add_link_options(-Wl,-z,relro,-z,now)
  # The sanitizers check memory themselves and do not see into the fortified functions, so
  # their builds, and the fuzzers', keep the plain ones. -U first: a compiler that defines
  # another level already would warn about the redefinition.
  if(NOT LINWERK_SANITIZE AND NOT LINWERK_FUZZ)
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endif()
