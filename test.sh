#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${DESKTOP_TEST_PACKAGES[@]}" \
  "${DATABASE_TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" clang libclang-rt-14-dev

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

echo "== Tests"
build build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The sanitized suite runs twice: on the paths that the library chooses by
# what the CPU has, and with the scalar loop forced wherever it chooses
# (QORVANE_SCALAR), so that every loop is sanitized on any machine; the tests
# that set the loops side by side run in both.
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
build build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVANE_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$SANITIZE" -DCMAKE_CXX_FLAGS="$SANITIZE" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE"
sanitized_ctest() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
}
sanitized_ctest
echo "== The same, scalar loop"
QORVANE_SCALAR=1 sanitized_ctest

echo "== Fuzzing, ${FUZZ_SECONDS} s a target"
CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQORVANE_BUILD_FUZZ=ON -DQORVANE_BUILD_APP=OFF -DQORVANE_BUILD_TESTS=OFF \
  -DQORVANE_BUILD_BENCH=OFF -DQORVANE_BUILD_DATABASES=OFF \
  -DCMAKE_CXX_FLAGS="$SANITIZE -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$SANITIZE"
fuzz_failed=0
for target in FuzzPinyinCode FuzzTextInitials FuzzConvert FuzzCodePage FuzzCodePaths \
    FuzzReadings FuzzQtBoundary; do
  # New inputs go to the build tree; the committed seeds stay as they are.
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings"
  if build-fuzz/fuzz/$target -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 \
      -artifact_prefix="build-fuzz/findings/$target-" \
      "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs' "build-fuzz/$target.log"), no finding"
  else
    tail -30 "build-fuzz/$target.log"
    echo "$target: FAILED, input kept in build-fuzz/findings/"
    fuzz_failed=1
  fi
done
exit "$fuzz_failed"
