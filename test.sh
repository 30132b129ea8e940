#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, each
# fuzzer for a bounded time, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the builds for Windows and arm64 under
# Wine and QEMU, and the WebAssembly build with its npm package in node
# and its web page in Chromium.
# Each step writes its output to a log in its build folder and prints a
# line or two: ctest's summary, or on a failure the output of the tests
# that failed.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${DESKTOP_TEST_PACKAGES[@]}" \
  "${DATABASE_TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" \
  "${CROSS_PACKAGES[@]}" "${WASM_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" \
  "${DASK_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}" clang libclang-rt-14-dev

FUZZ_SECONDS=${FUZZ_SECONDS:-30}
SANITIZE="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

build() { # build DIR [cmake options...]
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" --log-level=WARNING "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log"; exit 1; }
  cmake --build "$dir" -j"$(nproc)" >"$dir/build.log" 2>&1 ||
    { tail -50 "$dir/build.log"; exit 1; }
}

# run_tests DIR LOG: the suite of DIR, its output in LOG. Passing, it prints
# ctest's summary line; failing, the status line and output of each test
# that did not pass and ctest's closing summary, and the script stops.
run_tests() { # run_tests DIR LOG [ctest options...]
  local dir=$1 log=$2
  shift 2
  if ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" "$@" >"$log" 2>&1; then
    grep -E '^[0-9]+% tests passed' "$log"
    return
  fi
  awk '/^ *Start +[0-9]+: / { show = 0; next }
       /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / { show = $0 !~ /(Passed|Skipped) +[0-9.]+ sec$/ }
       /^[0-9]+% tests passed/ { show = 1 }
       show' "$log"
  echo "(all of ctest's output: $log)"
  exit 1
}

echo "== Tests (log: build/ctest.log)"
build build -DCMAKE_BUILD_TYPE=Release
run_tests build build/ctest.log

echo "== Fuzzing, ${FUZZ_SECONDS} s a target (logs: build-fuzz/*.log)"
CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORVANE_BUILD_FUZZ=ON -DQORVANE_BUILD_APP=OFF -DQORVANE_BUILD_TESTS=OFF \
  -DQORVANE_BUILD_BENCH=OFF -DQORVANE_BUILD_DATABASES=OFF \
  -DCMAKE_CXX_FLAGS="$SANITIZE -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE"
fuzz_failed=()
fuzz_runs=0
fuzz_targets=(FuzzPinyinCode FuzzTextInitials FuzzConvert FuzzCodePage FuzzCodePaths
  FuzzReadings FuzzQtBoundary FuzzStreams FuzzMatch FuzzRequest)
for target in "${fuzz_targets[@]}"; do
  # New inputs go to the build tree; the committed seeds stay as they are.
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings"
  if build-fuzz/fuzz/$target -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 \
      -artifact_prefix="build-fuzz/findings/$target-" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    runs=$(grep -o 'Done [0-9]* runs' "build-fuzz/$target.log" | grep -o '[0-9]*' || echo 0)
    fuzz_runs=$((fuzz_runs + runs))
  else
    tail -30 "build-fuzz/$target.log"
    fuzz_failed+=("$target")
  fi
done
echo "$((${#fuzz_targets[@]} - ${#fuzz_failed[@]})) of ${#fuzz_targets[@]} targets without a finding, $fuzz_runs runs"

# The sanitized suite runs twice: on the paths that the library chooses by
# what the CPU has, and with the scalar loop forced wherever it chooses
# (QORVANE_SCALAR), so that every loop is sanitized on any machine; the tests
# that set the loops side by side run in both.
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (log: build-asan/ctest.log)"
build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1
run_tests build-asan build-asan/ctest.log
echo "== The same, scalar loop (log: build-asan/ctest-scalar.log)"
QORVANE_SCALAR=1 run_tests build-asan build-asan/ctest-scalar.log

# The other platforms, cross-built here and tested under an emulator: the
# suite that needs no tool of this machine (the unit tests, the C
# interface's test, the command's stream tests), and on Windows the Win32
# window, whose tests make their own Xvfb display and Wine prefix.
# The JNI library of each is built for the jar of every platform's natives.
CROSS_OPTIONS=(-DCMAKE_BUILD_TYPE=Release -DQORVANE_BUILD_APP=OFF
  -DQORVANE_BUILD_PYTHON=OFF -DQORVANE_BUILD_DATABASES=OFF -DQORVANE_BUILD_BENCH=OFF
  -DQORVANE_CROSS_JNI=ON)

echo "== WebAssembly with emscripten: tests, the npm package in node, the web page in Chromium (log: build-wasm/ctest.log)"
build build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-emscripten.cmake \
  "${CROSS_OPTIONS[@]}" -DQORVANE_NATIVE_PINYINCODE="$PWD/build/cli/pinyincode"
run_tests build-wasm build-wasm/ctest.log

# The 32-bit qorvane.dll for 32-bit Office and x86 programs: the library
# and what tests it alone. A 32-bit program runs under Wine only where
# Debian's wine32 does; elsewhere that test is skipped and the DLL's export
# table is what is checked.
echo "== Windows x86 (32-bit) qorvane.dll, its exports and the Excel module (log: build-windows-x86/ctest.log)"
mkdir -p build-windows-x86
cmake -S . -B build-windows-x86 --log-level=WARNING \
  -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-mingw-w64-i686.cmake "${CROSS_OPTIONS[@]}" \
  >build-windows-x86/configure.log 2>&1 || { cat build-windows-x86/configure.log; exit 1; }
cmake --build build-windows-x86 -j"$(nproc)" --target qorvane load_by_path \
  >build-windows-x86/build.log 2>&1 || { tail -50 build-windows-x86/build.log; exit 1; }
# One Wine prefix for both Windows stages, made for the run and removed
# after it, also when a test fails; the first start makes it (some 15 s).
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
run_tests build-windows-x86 build-windows-x86/ctest.log -L windows-dll

echo "== Windows x86-64 with MinGW-w64: the Win32 window, the zip and the setup, tests under Wine (log: build-windows/ctest.log)"
build build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-mingw-w64-x86_64.cmake \
  "${CROSS_OPTIONS[@]}" -DQORVANE_WINDOWS_X86_DIR="$PWD/build-windows-x86/bin" \
  -DQORVANE_WEB_PAGE="$PWD/build-wasm/web/qorvane.html"
run_tests build-windows build-windows/ctest.log
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
trap - EXIT
unset WINEPREFIX

echo "== arm64 Linux, tests under QEMU (log: build-arm64/ctest.log)"
build build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/Toolchain-aarch64-linux-gnu.cmake \
  "${CROSS_OPTIONS[@]}"
run_tests build-arm64 build-arm64/ctest.log

echo "== The jar and the NuGet package with every platform's natives (log: build-all/packages.log)"
mkdir -p build-all
package/AllPlatformsTest.sh build-all build build-windows build-arm64 build-windows-x86 \
  >build-all/packages.log 2>&1 ||
  { cat build-all/packages.log; exit 1; }
grep -c ': as expected$' build-all/packages.log | sed 's/$/ checks as expected/'

# A fuzzer's finding is named last, after the sanitized suite has run.
if [ ${#fuzz_failed[@]} -gt 0 ]; then
  echo "FAILED: ${fuzz_failed[*]}; the inputs are kept in build-fuzz/findings/"
  exit 1
fi
