# WebAssembly with Debian's emscripten:
#   cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-emscripten.cmake
# Debian's emscripten, with its prebuilt system libraries (a cache that it
# never writes to), and the build's tests run by node. emcc runs its tools
# in node and in Python: node finds Debian's JavaScript modules (acorn) in
# /usr/share/nodejs, which a node from elsewhere does not search, and the
# Python is Debian's.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(qorvane_emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
  EMSDK_PYTHON=/usr/bin/python3)
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER ${qorvane_emscripten_env})
  set(CMAKE_${lang}_LINKER_LAUNCHER ${qorvane_emscripten_env})
endforeach()
# The glue of this emscripten fetches the .wasm file where node has fetch
# (18 and later), which takes no file path: without it, it reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE FILEPATH
  "node, for the tests" FORCE)
# A program's memory grows as its texts need it; 16 MiB is the default.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sALLOW_MEMORY_GROWTH=1")
