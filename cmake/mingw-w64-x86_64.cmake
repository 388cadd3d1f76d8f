# Cross-building the Windows programs on Debian with MinGW-w64 (package g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix-thread flavour: GoogleTest on Windows needs std::mutex, which the win32-thread C++
# library lacks. Everything links statically, so no threads DLL comes with it.
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
find_program(EMBER_MINGW_CXX ${CMAKE_CXX_COMPILER} NO_CACHE)
if(NOT EMBER_MINGW_CXX)
  message(FATAL_ERROR "${CMAKE_CXX_COMPILER} is not installed: install Debian's package "
                      "g++-mingw-w64-x86-64 (apt-get install g++-mingw-w64-x86-64)")
endif()

# Headers and libraries come from the MinGW tree only, never from the Linux system's; programs
# (compilers, clang-format) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
