# Windows x86 (32-bit) with Debian's MinGW-w64 (g++-mingw-w64-i686-posix),
# for 32-bit Office and .NET programs built for x86:
#   cmake -S . -B build-windows-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-mingw-w64-i686.cmake
# The C functions are __stdcall there (include/qorvane/qorvane_c.h) and
# qorvane.dll exports them under their plain names. As on x86-64, the
# runtimes are linked in; ctest runs the programs under Wine's 32-bit side
# (Debian's wine32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QORVANE_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QORVANE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QORVANE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QORVANE_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QORVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/RunUnderWine.sh)
