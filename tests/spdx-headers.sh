#!/bin/sh
# SPDX-License-Identifier: MIT
# Every source file says its licence in its first lines, so a file copied out of the tree keeps it.
set -eu
cd "$1"
missing=$(find CMakeLists.txt Makefile .ci app core image tools tests bench scripts cmake -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.py' -o -name '*.sh' -o -name '*.cmake' -o -name CMakeLists.txt \
       -o -name '*.1' -o -name '*.svg' -o -name '*.desktop' -o -name '*.xml.in' -o -name run \
       -o -name install-deps -o -name run-benchmarks -o -name Makefile \) \
    -not -path 'tests/fuzz/hexreader/*' -not -path 'tests/fuzz/image/*' |
    while read -r f; do head -n 3 "$f" | grep -q 'SPDX-License-Identifier: MIT' || echo "$f"; done)
[ -z "$missing" ] || { echo "no SPDX-License-Identifier line in:"; echo "$missing"; exit 1; }
