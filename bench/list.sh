#!/bin/sh
# SPDX-License-Identifier: MIT
# `zbornik-hex list` of 64 MiB as whole processes: plain records, and one line of
# "12345678ABCDA" repeated, where a record could start almost anywhere and each reads two ways.
# Standard output and error go to /dev/null. With a second zbornik-hex (a build before), both
# run alternating in the same rounds.
# Usage: bench/list.sh [BUILD_DIR] [ROUNDS] [BEFORE_ZBORNIK_HEX]
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
before=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The texts are made by a process of their own, so that the one timing stays small: a child
# started by it would report its peak memory in the child's.
python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
size = 64 * 1024 * 1024

def pad(s, w):
    return s.ljust(w, b" ")

# Lines of 20 questions as Save writes them, whole lines up to 64 MiB.
questions = [b"Ktore mesto je hlavnym mestom Slovenska?", b"Ako sa vola najdlhsia rieka?",
             b"Co je hlavnym mestom Rakuska?", b"Dnes je piatok alebo sobota?", b"Bol Stefanik astronom?"]
percentages = [b"10058005", b"25252525", b"7", b"100", b"50302010"]
letters = [b"ACC", b"BDB", b"ABA", b"CDD", b"ADD"]
plain = bytearray()
line = bytearray()
i = 0
while True:
    line += (pad(questions[i % 5], 64) + pad(b"a)Bratislava", 16) + pad(b"b)Ko\x9aice", 16) +
             pad(b"c)Nitra", 16) + pad(b"d)Zilina", 16) + pad(b"Myslim ze A", 16) +
             percentages[i % 5] + letters[(i // 5) % 5])
    i += 1
    if i % 20 == 0:
        line += b"\r\n"
        if len(plain) + len(line) > size:
            break
        plain += line
        line = bytearray()
unit = b"12345678ABCDA"
crafted = (unit * (size // len(unit) + 1))[:size]
for name, data in (("plain.txt", plain), ("crafted.txt", crafted)):
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)

PY

exec python3 - "$build/zbornik-hex" "$rounds" "$work" "$before" <<'PY'
import os, statistics, sys, time
tool, rounds, work, before = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
texts = [("64 MiB of plain records", "plain.txt"), ("one 64 MiB line of 12345678ABCDA", "crafted.txt")]
devnull = os.open(os.devnull, os.O_WRONLY)
def once(binary, path):
    start = time.perf_counter()
    pid = os.posix_spawn(binary, [binary, "list", path], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("failed: %s list %s" % (binary, path))
    return elapsed, usage.ru_maxrss / 1024

builds = [("now", tool)] + ([("before", before)] if before else [])
results = {}
for _, name in texts:
    path = os.path.join(work, name)
    for label, binary in builds:
        once(binary, path)  # the page cache warm
    for _ in range(rounds):
        for label, binary in builds:
            results.setdefault((name, label), []).append(once(binary, path))

print("zbornik-hex list, %d rounds%s, median wall time of one whole process, peak resident memory"
      % (rounds, ", alternating with the build before" if before else ""))
print("  %-34s %-7s %8s %8s %8s %9s" % ("", "build", "median", "fastest", "slowest", "memory"))
met = True
for title, name in texts:
    for label, _ in builds:
        runs = results[(name, label)]
        times = [t for t, _ in runs]
        median = statistics.median(times)
        if label == "now":
            met = met and median <= 2.0
        print("  %-34s %-7s %6.2f s %6.2f s %6.2f s %6.0f MB" % (title, label, median, min(times), max(times),
                                                                max(m for _, m in runs)))
print("  goal: at most 2.00 s on any input: %s" % ("met" if met else "NOT MET"))
# Measured with this script (and by hand) against main at 500fc08, on the same machine, its 8
# cores shared with other builds: the figures spread with the load.
print("  the build before (500fc08): the plain records 1.04 to 1.86 s and 256 to 262 MB, the one")
print("  line 3.2 to 5.9 s and 487 to 498 MB")
sys.exit(0 if met else 1)
PY
