# Windows x86 (32-bit) with Debian's MinGW-w64 (g++-mingw-w64-i686-posix),
# for 32-bit Office and .NET programs built for x86:
#   cmake -S . -B build-windows-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-mingw-w64-i686.cmake
# The C functions are __stdcall there (include/qorvane/qorvane_c.h) and
# qorvane.dll exports them under their plain names. ctest runs the programs
# under Wine's 32-bit side (Debian's wine32), where the machine has one.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QORVANE_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW-w64.cmake)
