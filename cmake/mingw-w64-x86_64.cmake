# mingw-w64-x86_64.cmake - cross-compiles for 64-bit Windows with MinGW-w64
# and runs what the build runs (the tests) under Wine:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: the win32 one has no std::mutex, which GoogleTest needs.
set(FUSEMILL_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${FUSEMILL_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${FUSEMILL_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${FUSEMILL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FUSEMILL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package keeps wine64 out of PATH. tools/wine_env.sh sets
# up the prefix that it runs in; tools/wine_run.sh starts it with
# address-space randomisation off (see there), falling back to a plain start
# where setarch is missing.
find_program(FUSEMILL_WINE64 NAMES wine64
             PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_CMAKE_FIND_ROOT_PATH)
if(FUSEMILL_WINE64)
  get_filename_component(FUSEMILL_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../tools/wine_run.sh ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FUSEMILL_WINE_RUN})
  find_program(FUSEMILL_SETARCH setarch NO_CMAKE_FIND_ROOT_PATH)
  if(NOT FUSEMILL_SETARCH)
    message(WARNING "setarch (util-linux) not found: Wine starts with address-space "
                    "randomisation on, and now and then a test fails at its start with no output")
  endif()
endif()
