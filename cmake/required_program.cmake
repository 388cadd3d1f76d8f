# ember_require_program(VAR PACKAGE package NAMES name...): finds a program that the build or its
# tests need, or stops the configure with one line that names the Debian package to install. The
# result is a normal variable, never cached, so a configure run after the install finds it.
function(ember_require_program var)
  cmake_parse_arguments(ARG "" "PACKAGE" "NAMES" ${ARGN})
  find_program(${var} NAMES ${ARG_NAMES} NO_CACHE)
  if(NOT ${var})
    list(GET ARG_NAMES 0 name)
    message(FATAL_ERROR "${name} is not installed: install Debian's package ${ARG_PACKAGE} "
                        "(apt-get install ${ARG_PACKAGE})")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()
