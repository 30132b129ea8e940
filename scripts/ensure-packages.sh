# Installs the Debian packages named as arguments that are missing, with one
# quiet apt-get update first; prints nothing when all are present.
# Sourced by run.sh and test.sh.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing ${missing[*]} ..."
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing[@]}" >/dev/null
}

# What building and running the program needs; rime-data-luna-pinyin,
# rime-data-pinyin-simp (which decides the phrases that luna_pinyin gives
# two readings without a weight) and OpenCC are the sources of the reading
# modes' tables, read only to check and regenerate them, and
# rime-data-terra-pinyin is what the word lists of tools/ cite beside the
# dictionaries; libmariadb-dev declares MariaDB's loadable function
# interface (UDF_INIT, UDF_ARGS) and has mariadb_config; the JDK builds the
# Java binding, and junit5 tests it; gettext's msgfmt compiles pinyincode's
# messages.
BUILD_PACKAGES=(cmake make gcc g++ binutils pkg-config bzip2 unicode-data
  libgtest-dev libbenchmark-dev qt6-base-dev fonts-arphic-uming
  pybind11-dev python3-pybind11 python3-dev python3-pytest libsqlite3-dev
  postgresql-server-dev-15 libmariadb-dev rime-data-luna-pinyin
  rime-data-pinyin-simp rime-data-terra-pinyin libopencc-dev libopencc-data
  default-jdk junit5 gettext)

# What the tests of the database extensions need: the real sqlite3 shell,
# Python's sqlite3, and the PostgreSQL and MariaDB servers they start.
DATABASE_TEST_PACKAGES=(sqlite3 python3 postgresql-15 mariadb-server)

# What driving the real window under Xvfb needs (icewm draws only the title
# bar buttons that the window asks for).
DESKTOP_TEST_PACKAGES=(xvfb xauth icewm xdotool xclip)

# What building for Windows and arm64 and testing there needs: the cross
# compilers (MinGW-w64 for x86-64, and for the 32-bit qorvane.dll of
# 32-bit Office), GoogleTest's sources to build for them, Wine and QEMU,
# Wine's own fonts, whose Marlett draws the Win32 window's close box, and
# NSIS, which makes the setup program. Debian's 32-bit Wine (wine32, of the
# i386 architecture) is not among them: where the kernel runs no 32-bit
# code it cannot start, and installed it takes /usr/bin/wine over.
CROSS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  binutils-mingw-w64-i686 googletest wine wine64 fonts-wine nsis
  g++-aarch64-linux-gnu qemu-user)

# What making the Debian package needs (dpkg-shlibdeps of dpkg-dev, and
# file, with which CPack finds the programs and libraries), and lintian,
# which its test runs on it.
DEB_PACKAGES=(dpkg-dev file lintian)

# What the packages of the bindings need, made and installed as each
# ecosystem's users do it in the tests: Python's build, venv, setuptools and
# wheel for the sdist and the wheel; Debian's Maven with the install and
# dependency plugins for the jar; Mono's compiler, runtime and NUnit 2.6
# for the .NET binding, and nuget to pack it.
PACKAGING_PACKAGES=(python3-build python3-venv python3-setuptools python3-wheel
  maven maven-debian-helper libmaven-install-plugin-java
  libmaven-dependency-plugin-java mono-mcs mono-runtime nunit-console
  libnunit-cil-dev nuget unzip)

# What the Dask example and its test need: Dask's dataframes over pandas,
# and its distributed scheduler for the cluster of worker processes.
DASK_PACKAGES=(python3-dask python3-distributed python3-pandas)

# What the real-text mix of the benchmarks is made from (bench/make_real_text.sh).
BENCH_PACKAGES=(manpages-zh fortunes-zh gettext)

# What the WebAssembly build and its npm package need: Debian's emscripten,
# node to run the tests, npm to pack and install the package, and tsc, which
# compiles a TypeScript program over it in its test. A node
# from elsewhere (NodeSource's nodejs package) brings its own npm, which
# Debian's npm package would conflict with, so that is asked for only when
# there is no npm command.
WASM_PACKAGES=(emscripten nodejs node-typescript)
command -v npm >/dev/null 2>&1 || WASM_PACKAGES+=(npm)

# What the web page's test in a real browser needs: Debian's Chromium, its
# chromedriver and Selenium; and esbuild, which bundles the browser apps
# that test the npm package there.
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium esbuild)
