#!/bin/sh
# Compiles the executable's Windows resource script with the GNU resource
# compiler, as a Windows build would, and checks what it holds. Exits 77
# (skipped) where no windres is installed (Debian: binutils-mingw-w64), 1
# under CI=true.
# Usage: CompileWindowsResources.sh RC-FILE
set -eu
rc=$1
windres=""
for candidate in x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres; do
  if command -v "$candidate" >/dev/null 2>&1; then windres=$candidate; break; fi
done
if [ -z "$windres" ]; then
  if [ "${CI:-}" = true ]; then echo "FAILED: no windres; CI=true, where nothing may be skipped"; exit 1; fi
  echo "no windres: skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The host's C preprocessor will do: the script needs no platform headers.
set -- --preprocessor=cpp --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED \
  -DVANTREL_EMBED_MANIFEST --include-dir "$(dirname "$rc")"
"$windres" "$@" -O coff -i "$rc" -o "$work/resources.o"
"$windres" "$@" -O rc -i "$rc" -o "$work/decompiled.rc"

fail=0
expect() {
  if ! grep -q -- "$1" "$work/decompiled.rc"; then echo "missing: $1"; fail=1; fi
}
expect 'FILEVERSION 1, 0, 0, 15'
expect 'PRODUCTVERSION 1, 0, 0, 15'
expect 'BLOCK "040904E4"'
expect 'VALUE "FileVersion", "1.0.0.15"'
expect 'VALUE "ProductVersion", "1.0.0.0"'
expect 'VALUE "ProductName", "Vantrel"'
expect 'VALUE "InternalName", "Vantrel"'
expect 'VALUE "OriginalFilename", "Vantrel.exe"'
expect 'VALUE "Translation", 0x409, 1252'
expect '/\* RT_GROUP_ICON \*/'
expect '/\* RT_MANIFEST \*/'
expect 'Microsoft.Windows.Common-Controls"" version=""6.0.0.0""'
expect 'requestedExecutionLevel level=""asInvoker"" uiAccess=""false""'
# Each monitor's own density, the newest way first, with the older form for
# systems that know only that.
expect '<dpiAwareness xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">PerMonitorV2, PerMonitor</dpiAwareness>'
expect '<dpiAware xmlns=""http://schemas.microsoft.com/SMI/2005/WindowsSettings"">true/pm</dpiAware>'
# Three icon images: 32, 24 and 16 pixels.
icons=$(grep -c '/\* RT_ICON \*/' "$work/decompiled.rc" || true)
if [ "$icons" != 3 ]; then echo "icon images: $icons, expected 3"; fail=1; fi
# 32 x 32 in true colour, 24 x 24 and 16 x 16 in 256 colours, as each
# image's own bitmap header says.
depths=$(python3 - "$(dirname "$rc")/Vantrel.ico" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<H", data, 4)[0]
for i in range(count):
    offset = struct.unpack_from("<I", data, 6 + 16 * i + 12)[0]
    width, doubled_height, _, bits = struct.unpack_from("<iiHH", data, offset + 4)
    print(f"{width}x{doubled_height // 2}x{bits}", end=" ")
PY
)
if [ "$depths" != "32x32x32 24x24x8 16x16x8 " ]; then echo "icon images: $depths"; fail=1; fi
exit $fail
