#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders a manual page as man shows it, the way Debian's lintian checks one: any warning from
# man or groff fails, and so does a page that renders without its NAME and SYNOPSIS.
# Usage: man-page.sh PAGE (plain or gzipped)
set -eu
page=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT

status=0
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 MANPAGER=cat man --warnings -E UTF-8 -l "$page" 2>"$err") || status=$?
[ "$status" -eq 0 ] || { cat "$err" >&2; echo "FAIL: $page: man exited with $status" >&2; exit 1; }
if [ -s "$err" ]; then
    echo "FAIL: $page: man or groff warned:" >&2
    cat "$err" >&2
    exit 1
fi
for section in NAME SYNOPSIS; do
    printf '%s\n' "$out" | grep -q "^$section\$" || { echo "FAIL: $page: no $section section" >&2; exit 1; }
done
echo "ok: $page"
