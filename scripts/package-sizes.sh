#!/usr/bin/env bash
# Prints how much run.sh's or test.sh's Debian packages weigh: every package
# they name and what those depend on (no recommends, as ensure_packages
# installs them), less those of priority required or important, which every
# Debian system has; their download size by apt-cache and their installed
# size by dpkg. Run it where the packages are installed.
#   scripts/package-sizes.sh run|test
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
case ${1:-} in
  run) packages=("${BUILD_PACKAGES[@]}" xvfb xauth) ;;
  test) packages=("${BUILD_PACKAGES[@]}" "${DESKTOP_TEST_PACKAGES[@]}"
          "${DATABASE_TEST_PACKAGES[@]}" "${DEB_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
          clang libclang-rt-14-dev) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
list=$(mktemp)
trap 'rm -f "$list"' EXIT
closure=$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
    --no-conflicts --no-breaks --no-replaces --no-enhances "${packages[@]}" |
  grep -v '^[ <]' | sort -u)
# Virtual packages in the list are not installed, so dpkg-query fails on them.
# shellcheck disable=SC2086
{ dpkg-query -W -f='${Package}\t${Priority}\t${Installed-Size}\n' $closure 2>/dev/null || true; } |
  awk -F'\t' '$2 != "required" && $2 != "important"' >"$list"
count=$(wc -l <"$list")
installed=$(awk -F'\t' '{ s += $3 } END { printf "%.0f", s / 1024 }' "$list")
# shellcheck disable=SC2046
download=$(apt-cache show --no-all-versions $(cut -f1 "$list") |
  awk '/^Size:/ { s += $2 } END { printf "%.0f", s / 1e6 }')
echo "$1.sh: $count packages, a download of $download MB, $installed MiB installed"
