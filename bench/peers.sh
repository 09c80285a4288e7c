#!/bin/sh
# SPDX-License-Identifier: MIT
# zbornik-hex against the usual tools, timed as whole processes, alternating, in one run.
# Usage: bench/peers.sh [BUILD_DIR] [ROUNDS]
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-201}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

# A full image's worth of question text, and the same 32 KB as the image bytes the peers read.
record='Ktore mesto je hlavnym mestom Slovenska?                        a)Bratislava    b)Kosice        c)Nitra         d)Zilina        Vravim ze A     10058005AC'
: >text.txt
while [ "$(wc -c <text.txt)" -lt 32768 ]; do printf '%s' "$record" >>text.txt; done
# 32,766 characters and the line break that ends them: the image exactly, as the window holds it.
{ head -c 32766 text.txt; printf '\r\n'; } >text32k.txt
"$build/zbornik-hex" build text32k.txt -o ours.hex
srec_cat ours.hex -intel -o image.bin -binary

exec python3 - "$build/zbornik-hex" "$rounds" <<'PY'
import os, statistics, sys, time
tool, rounds = sys.argv[1], int(sys.argv[2])
commands = [
    ("zbornik-hex build", [tool, "build", "text32k.txt", "-o", "a.hex"]),
    ("zbornik-hex build -o - (no file to sync)", [tool, "build", "text32k.txt", "-o", "-"]),
    ("objcopy -I binary -O ihex", ["objcopy", "-I", "binary", "-O", "ihex", "image.bin", "b.hex"]),
    ("srec_cat -binary -o -intel -obs=16", ["srec_cat", "image.bin", "-binary", "-o", "c.hex", "-intel", "-obs=16"]),
    ("zbornik-hex verify", [tool, "verify", "ours.hex"]),
    ("srec_info", ["srec_info", "ours.hex", "-intel"]),
]
devnull = os.open(os.devnull, os.O_WRONLY)
times = {name: [] for name, _ in commands}
def once(argv):
    start = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if status != 0:
        sys.exit("failed: " + " ".join(argv))
    return elapsed
for name, argv in commands:  # warm the page cache
    once(argv)
for _ in range(rounds):
    for name, argv in commands:
        times[name].append(once(argv))
median = {name: statistics.median(t) / 1e6 for name, t in times.items()}
builders = ["objcopy -I binary -O ihex", "srec_cat -binary -o -intel -obs=16"]
fastest_builder = min(median[n] for n in builders)
rows = [
    ("zbornik-hex build", fastest_builder, "fastest builder"),
    ("zbornik-hex build -o - (no file to sync)", fastest_builder, "fastest builder"),
    ("objcopy -I binary -O ihex", fastest_builder, "fastest builder"),
    ("srec_cat -binary -o -intel -obs=16", fastest_builder, "fastest builder"),
    ("zbornik-hex verify", median["srec_info"], "srec_info"),
    ("srec_info", median["srec_info"], "srec_info"),
]
print("%d rounds, alternating, median wall time of one whole process" % rounds)
print("%-42s %9s  %s" % ("command", "median", "ratio"))
for name, base, against in rows:
    print("%-42s %7.2f ms  %.2f x %s" % (name, median[name], median[name] / base, against))
print("goal: zbornik-hex build (without the sync to disk, which the peers do not do) and verify")
print("      each at most 1.00 x the fastest peer")
PY
