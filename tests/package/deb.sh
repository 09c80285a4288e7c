#!/bin/sh
# SPDX-License-Identifier: MIT
# The .deb as an operator gets it: made by cpack from this build into a folder of its own,
# unpacked, looked through, and its programs run from the unpacked tree.
# Usage: deb.sh BUILD_DIR SOURCE_DIR VERSION BUILT_ZBORNIK_HEX
set -eu
build=$1
source=$2
version=$3
built_hex=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
id=org.example.zbornik

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb="$work/out/zbornik_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work/out")"

root="$work/root"
dpkg-deb -x "$deb" "$root"

for f in usr/bin/zbornik usr/bin/zbornik-hex \
    "usr/share/applications/$id.desktop" \
    "usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "usr/share/metainfo/$id.metainfo.xml" \
    usr/share/man/man1/zbornik.1.gz \
    usr/share/doc/zbornik/copyright usr/share/doc/zbornik/changelog.gz; do
    [ -f "$root/$f" ] || fail "$f is not in the package"
done
# The program is one executable linked with Qt: no library of its own beside it.
[ -z "$(find "$root" -name '*.so*')" ] || fail "the package carries libraries: $(find "$root" -name '*.so*')"
readelf -d "$root/usr/bin/zbornik" | grep -q 'NEEDED.*libQt6Widgets' || fail "usr/bin/zbornik is not linked with Qt"
# Beyond Qt's libraries, zlib (which Qt loads anyway) and the C and C++ runtime, what the programs
# use is linked in: each shared library more is found and bound at every start, --version included.
# The window's one more is libxml2, which reads a spreadsheet four times as fast as Qt's XML reader;
# what it loads itself (ICU, lzma, zlib) Qt loads anyway.
for program in zbornik zbornik-hex; do
    allowed='libQt6(PrintSupport|Widgets|Gui|Core)\.so\.6|libz\.so\.1|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libm\.so\.6|libc\.so\.6|ld-linux.*'
    [ "$program" = zbornik ] && allowed="$allowed|libxml2\\.so\\.2"
    extra=$(readelf -d "$root/usr/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
        grep -v -x -E "$allowed" || true)
    [ -z "$extra" ] || fail "usr/bin/$program needs" $extra
done
# The tool's page comes with the tool's own documentation; once it is in the sources, the
# package must carry it.
if [ -f "$source/tools/zbornik-hex.1" ]; then
    [ -f "$root/usr/share/man/man1/zbornik-hex.1.gz" ] || [ -f "$root/usr/share/man/man1/zbornik-hex.1" ] ||
        fail "usr/share/man/man1/zbornik-hex.1.gz is not in the package"
fi
cmp "$source/LICENSE" "$root/usr/share/doc/zbornik/copyright" || fail "copyright is not the LICENSE"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry does not use the icon"

for program in zbornik zbornik-hex; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is not executable"
    file -b "$root/usr/bin/$program" | grep -q ', stripped' || fail "usr/bin/$program is not stripped"
done

control() { dpkg-deb -f "$deb" "$1"; }
depends=$(control Depends)
for package in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libxml2; do
    printf '%s\n' "$depends" | grep -q "\\b$package\\b" || fail "Depends lacks $package: $depends"
done
for package in qt6-translations-l10n; do
    printf '%s\n' "$(control Recommends)" | grep -q "\\b$package\\b" ||
        fail "Recommends lacks $package: $(control Recommends)"
done
[ -n "$(control Maintainer)" ] || fail "no Maintainer"
[ "$(control Version)" = "$version" ] || fail "Version is $(control Version), not $version"
dpkg-deb -f "$deb" Description | sed -n 2p | grep -q . || fail "no long description"

# What the desktop and a software centre read, as installed.
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) || true
[ -z "$out" ] || fail "desktop-file-validate: $out"
appstreamcli validate --no-net --pedantic --no-color "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
    { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
grep -q '^[EWIP]: ' "$work/as.log" && { cat "$work/as.log" >&2; fail "appstreamcli validate found issues"; }
for page in "$root"/usr/share/man/man1/*; do
    "$here/man-page.sh" "$page" >/dev/null
done

# The unpacked programs run, here with no display at all.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
[ "$("$root/usr/bin/zbornik" --version)" = "zbornik $version" ] || fail "unpacked zbornik --version"
"$root/usr/bin/zbornik" --help | grep -q -- '--listing' || fail "unpacked zbornik --help"
[ "$("$root/usr/bin/zbornik-hex" --version)" = "zbornik-hex $version" ] || fail "unpacked zbornik-hex --version"

# A short text with CR LF, LF and a windows-1250 letter (0x9E, z with caron): the unpacked tool
# builds the same image as the one in the build tree.
cd "$work"
printf 'Kto zalozil Zbornik?\r\na)Ja b)Ty c)On d)My\nje\236\r\n' >texty.txt
"$root/usr/bin/zbornik-hex" build texty.txt -o unpacked.hex || fail "unpacked zbornik-hex build"
"$built_hex" build texty.txt -o built.hex
cmp built.hex unpacked.hex || fail "the unpacked zbornik-hex builds another image than the build tree's"
# The listing needs no display either.
"$root/usr/bin/zbornik" --listing texty.txt -o zoznam.pdf || fail "unpacked zbornik --listing"
[ "$(head -c 5 zoznam.pdf)" = "%PDF-" ] || fail "unpacked zbornik --listing wrote no PDF"
[ "$(wc -l <unpacked.hex)" -eq 2049 ] || fail "the image is not 2,049 lines"
"$root/usr/bin/zbornik-hex" verify --strict unpacked.hex texty.txt || fail "unpacked zbornik-hex verify"

echo "ok: $(basename "$deb")"
