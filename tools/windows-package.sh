#!/usr/bin/env bash
# Makes the Windows product from a Windows build of the program: the folder
# it runs from (Vantrel.exe, the toolkit's libraries and plug-ins it loads,
# the compiler's runtime, the bundled faces), its files signed
# (tools/windows-sign.sh), the portable zip of that folder and the
# installer (resources/windows/Vantrel.nsi, made by makensis), signed.
#
#   tools/windows-package.sh BUILD-DIR TOOLKIT-PREFIX
#
# Writes BUILD-DIR/Vantrel/ (the folder), BUILD-DIR/Vantrel-<version>-win64.zip
# and BUILD-DIR/Vantrel-<version>-setup.exe.
set -euo pipefail
[ $# -eq 2 ] || { sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
build=$(cd "$1" && pwd)
toolkit=$2
checkout=$(cd "$(dirname "$0")/.." && pwd)
version=$(head -n1 "$checkout/VERSION")
say() { echo "windows-package: $*" >&2; }

stage=$build/Vantrel
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/src/Vantrel.exe" "$stage/"
# The toolkit's plug-ins the program loads: the platform, the native style
# of the message boxes, and JPEG for the pictures of the Help window.
for plugin in platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$toolkit/plugins/$plugin" "$stage/$plugin"
done

# Every library those files import, found among the toolkit's and the
# compiler runtime's (copied beside the toolkit's by tools/windows-toolkit.sh);
# the system's own (kernel32.dll and the rest) are not there and stay out.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage/Vantrel.exe" "$stage"/*/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    [ -n "$dll" ] || continue
    [ ! -e "$stage/$dll" ] || continue
    found=$(find "$toolkit/bin" -maxdepth 1 -iname "$dll" -print -quit)
    [ -n "$found" ] || continue
    cp "$found" "$stage/$dll"
    queue+=("$stage/$dll")
  done < <(imports "$file")
done

# The faces (every one of resources/fonts is bundled), their licences, and
# the LGPL face's source, where the program looks for them first: fonts/
# beside it.
fonts=$checkout/resources/fonts
mkdir -p "$stage/fonts/source"
cp "$fonts"/*.ttf "$fonts"/*.otf "$fonts"/README.md "$fonts"/COPYING-*.txt "$stage/fonts/"
cp "$fonts"/source/* "$checkout/tools/assets/fonts/prepare-font.py" "$stage/fonts/source/"

say "signing $(find "$stage" -iname '*.exe' -o -iname '*.dll' | wc -l) programs and libraries"
find "$stage" \( -iname '*.exe' -o -iname '*.dll' \) -print0 | xargs -0 "$checkout/tools/windows-sign.sh"

zip=$build/Vantrel-$version-win64.zip
rm -f "$zip"
(cd "$build" && zip -q -r -X "$zip" Vantrel)
say "$(du -h "$zip" | cut -f1) $zip"

setup=$build/Vantrel-$version-setup.exe
rm -f "$setup"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
  -DSIGN="$checkout/tools/windows-sign.sh" "$checkout/resources/windows/Vantrel.nsi" >&2
say "$(du -h "$setup" | cut -f1) $setup"
