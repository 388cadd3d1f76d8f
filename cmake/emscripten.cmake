# The web build's tool chain: Debian's emscripten (package emscripten), whose own toolchain file
# this includes once it is there.
set(EMBER_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${EMBER_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "emscripten is not installed: install Debian's package emscripten "
                      "(apt-get install emscripten)")
endif()
include(${EMBER_EMSCRIPTEN_TOOLCHAIN})
