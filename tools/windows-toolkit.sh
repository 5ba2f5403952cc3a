#!/usr/bin/env bash
# Builds the GUI toolkit (Qt Base: Core, Gui, Widgets and the Windows
# platform plug-in) for 64-bit Windows from this Debian release's own
# qt6-base source package, with Debian's MinGW-w64 cross compiler and this
# release's host tools (qt6-base-dev-tools). Nothing prebuilt is fetched.
#
#   tools/windows-toolkit.sh [--print-prefix] [--jobs N]
#
# The result is kept under ${VANTREL_WINDOWS_TOOLKIT_CACHE:-/var/tmp/vantrel-windows-toolkit}/
# <version>-<key>/prefix, where <key> sums the build options and the compiler:
# a second run with the same inputs only prints the prefix.
# --print-prefix  print where the prefix is (or would be) and stop
# --jobs N        build steps at once (default: the number of processors)
# The source comes through a private apt state in the cache folder (its own
# deb-src list, lists and archives), so the system's apt sources stay as
# they are. Needs: g++-mingw-w64-x86-64-posix qt6-base-dev-tools cmake
# ninja-build dpkg-dev perl (tools/install-deps.sh windows).
set -euo pipefail
print_prefix=false
jobs=$(nproc)
while [ $# -gt 0 ]; do
  case $1 in
  --print-prefix) print_prefix=true ;;
  --jobs) jobs=$2; shift ;;
  *) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
  shift
done

say() { echo "windows-toolkit: $*" >&2; }
stamp() { date -u +%H:%M:%S; }

# The host tools must be the same version as the toolkit built here.
version=$(dpkg-query -W -f '${Version}' qt6-base-dev-tools 2>/dev/null) \
  || { say "qt6-base-dev-tools is missing (tools/install-deps.sh windows)"; exit 1; }
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
cxx=x86_64-w64-mingw32-g++-posix
command -v $cxx >/dev/null || { say "$cxx is missing (tools/install-deps.sh windows)"; exit 1; }

# Only what the program uses. Debian's source has no wintab, so no tablet
# events. OpenGL stays on: without it 6.4's Windows plug-in does not build.
options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF
  -DFEATURE_network=OFF
  -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF
  -DFEATURE_xml=OFF
  -DFEATURE_concurrent=OFF
  -DFEATURE_testlib=OFF
  -DFEATURE_tabletevent=OFF
  -DFEATURE_direct2d=OFF
  -DFEATURE_gif=OFF
)
key=$( { printf '%s\n' "${options[@]}"; $cxx --version | head -n1; } | sha256sum | cut -c1-12)
cache=${VANTREL_WINDOWS_TOOLKIT_CACHE:-/var/tmp/vantrel-windows-toolkit}
dir=$cache/$version-$key
prefix=$dir/prefix
if $print_prefix; then echo "$prefix"; exit 0; fi

mkdir -p "$dir"
exec 9> "$dir.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  say "cached: Qt $version for Windows x64 in $prefix"
  echo "$prefix"
  exit 0
fi
say "$(stamp) building Qt $version for Windows x64 into $prefix"

# The source, through apt's own checks of the release's signatures.
src=$dir/src
if [ ! -f "$src/.complete" ]; then
  apt=$dir/apt
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts"
  mirror=$("$(dirname "$0")/debian-mirror.sh")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" > "$apt/sources.list"
  aptopts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
           -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt" -o Dir::Cache::archives="$apt/archives"
           -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1)
  say "$(stamp) fetching qt6-base=$version from $mirror ($codename)"
  apt-get -q "${aptopts[@]}" update >&2
  rm -rf "$dir/fetch" "$src"
  mkdir -p "$dir/fetch"
  (cd "$dir/fetch" && apt-get -q "${aptopts[@]}" source "qt6-base=$version" >&2)
  mv "$(find "$dir/fetch" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')" "$src"
  rm -rf "$dir/fetch"
  touch "$src/.complete"
fi

# 6.4's Windows plug-in offers the DirectWrite font database wherever
# DirectWrite 3 is there, but Qt Gui builds it only with Direct2D too, which
# the program does not need (it draws with GDI's fonts, the default): the
# plug-in's offer is guarded by Direct2D as well.
sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
  "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"

# Not the program's toolchain (cmake/toolchains/): the toolkit is libraries
# linked dynamically, and nothing of its build runs under Wine.
toolchain=$dir/toolchain.cmake
cat > "$toolchain" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

build=$dir/build
if [ ! -f "$build/build.ninja" ]; then
  say "$(stamp) configuring (log: $dir/configure.log)"
  rm -rf "$build"
  mkdir -p "$build"
  if ! cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" > "$dir/configure.log" 2>&1; then
    tail -n 30 "$dir/configure.log" >&2
    rm -f "$build/build.ninja"
    say "configure failed"
    exit 1
  fi
fi
say "$(stamp) building, $jobs steps at once (log: $dir/build.log)"
# Ninja's status line carries [done/total]; print a line every 5 per cent.
NINJA_STATUS='[%f/%t] ' ninja -C "$build" -j "$jobs" > "$dir/build.log" 2>&1 &
pid=$!
last=-1
while kill -0 $pid 2>/dev/null; do
  sleep 20
  line=$(grep -oE '^\[[0-9]+/[0-9]+\]' "$dir/build.log" | tail -n1 || true)
  if [ -n "$line" ]; then
    done_=${line#[}; done_=${done_%%/*}; total=${line#*/}; total=${total%]}
    pc=$((100 * done_ / total))
    if [ $((pc / 5)) -ne $((last / 5)) ]; then say "$(stamp) $done_/$total steps ($pc%)"; last=$pc; fi
  fi
done
if ! wait $pid; then
  grep -B2 -A20 -m1 'FAILED' "$dir/build.log" >&2 || tail -n 30 "$dir/build.log" >&2
  say "build failed"
  exit 1
fi
say "$(stamp) installing"
rm -rf "$prefix"
cmake --install "$build" > "$dir/install.log" 2>&1 || { tail -n 20 "$dir/install.log" >&2; exit 1; }
# The compiler's runtime goes beside the program with the toolkit's libraries.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  cp "$($cxx -print-file-name=$dll)" "$prefix/bin/"
done
touch "$prefix/.complete"
say "$(stamp) done: $(du -sh "$prefix" | cut -f1) in $prefix"
echo "$prefix"
