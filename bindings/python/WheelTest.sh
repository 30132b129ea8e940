#!/usr/bin/env bash
# The Python package as a user of pip gets it, with no network: the sdist
# and the wheel made by `python3 -m build --no-isolation` from a copy of
# the tree (the wheel from the sdist, so that the sdist is known to build),
# the wheel installed into a plain venv with `pip install --no-index`, and
# the tree itself installed into another (which sees Debian's setuptools,
# wheel and pybind11) with `pip install --no-build-isolation`. In each venv the README's example must print what
# its comments say, the phrase mode must find the phrase library beside the
# module, and the stubs must be installed with the package.
#   WheelTest.sh SOURCE_DIR PYTHON
set -euo pipefail
source=$1 python=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$source/package/TestHelpers.sh"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3}
export PIP_NO_INDEX=1 PIP_DISABLE_PIP_VERSION_CHECK=1 PYTHONDONTWRITEBYTECODE=1

# A copy without build folders, so that nothing is written into the tree.
mkdir "$tmp/tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source" ls-files -co --exclude-standard -z |
    (cd "$source" && tar --null -cf - -T -) | tar -xf - -C "$tmp/tree"
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -xf - -C "$tmp/tree"
fi

(cd "$tmp/tree" && "$python" -m build --no-isolation --outdir "$tmp/dist") \
  >"$tmp/build.log" 2>&1 || { tail -40 "$tmp/build.log"; exit 1; }
wheels=("$tmp"/dist/qorvane-*.whl)
sdists=("$tmp"/dist/qorvane-*.tar.gz)
[ -f "${wheels[0]}" ] && [ -f "${sdists[0]}" ] ||
  { echo "no wheel or sdist in $(ls "$tmp/dist")"; exit 1; }

example=$source/bindings/python/examples/initials.py
example_expected=$(sed -n 's|.*  # ||p' "$example")
# check NAME VENV: the installed package in VENV, run from an empty folder
# in a clean environment so that nothing of the tree can be imported.
check() {
  local name=$1 venv=$2 site
  mkdir -p "$tmp/run"
  expect "$name: the example" "$example_expected" \
    "$(cd "$tmp/run" && "${clean[@]}" "$venv/bin/python" "$example")"
  expect "$name: the version pip lists" "qorvane 1.0.0 $("${clean[@]}" "$venv/bin/python" \
    -c 'import qorvane; print(qorvane.__version__)')" \
    "$("${clean[@]}" "$venv/bin/python" -m pip list --format=freeze 2>/dev/null |
      sed -n 's/^qorvane==/qorvane 1.0.0 /p')"
  expect "$name: the phrase mode and the class names" "YH SXX qorvane.Dictionary qorvane.Query" \
    "$(cd "$tmp/run" && "${clean[@]}" "$venv/bin/python" -c '
import qorvane
print(qorvane.initials("银行", readings="phrases"), qorvane.initials("单雄信", readings="names"),
      qorvane.Dictionary.__module__ + ".Dictionary", qorvane.Query.__module__ + ".Query")')"
  site=$("$venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')
  local files
  files=$(cd "$site/qorvane" && ls | grep -v __pycache__ | sed 's/\.cpython-.*\.so$/.*.so/' | tr '\n' ' ')
  expect "$name: the package's files" "__init__.py __init__.pyi libqorvane_phrases.so.1 py.typed qorvane.*.so " "$files"
  # The module finds the phrase library beside it, through its rpath.
  expect "$name: the phrase library the module loads" "$site/qorvane/libqorvane_phrases.so.1" \
    "$("${clean[@]}" ldd "$site"/qorvane/qorvane.*.so | sed -n 's/.*libqorvane_phrases.so.1 => \(.*\) (.*/\1/p')"
}

"$python" -m venv "$tmp/wheel-venv"
"$tmp/wheel-venv/bin/pip" install -q "${wheels[0]}" >"$tmp/pip-wheel.log" 2>&1 ||
  { cat "$tmp/pip-wheel.log"; exit 1; }
check "the wheel in a venv" "$tmp/wheel-venv"
# The stubs are the module's, word for word.
cmp "$source/bindings/python/qorvane.pyi" \
  "$("$tmp/wheel-venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')/qorvane/__init__.pyi" ||
  failed=1

# --no-build-isolation builds with what the environment has: Debian's
# setuptools, wheel and pybind11, seen from a venv made with them.
"$python" -m venv --system-site-packages "$tmp/tree-venv"
"$tmp/tree-venv/bin/pip" install -q --no-build-isolation "$tmp/tree" >"$tmp/pip-tree.log" 2>&1 ||
  { tail -40 "$tmp/pip-tree.log"; exit 1; }
check "pip install --no-build-isolation ." "$tmp/tree-venv"

"$tmp/wheel-venv/bin/pip" uninstall -q -y qorvane
left=$(find "$("$tmp/wheel-venv/bin/python" -c 'import sysconfig; print(sysconfig.get_paths()["platlib"])')" -name 'qorvane*')
expect "pip uninstall leaves nothing" "" "$left"
exit "$failed"
