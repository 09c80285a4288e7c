#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# zbornik-hex list and check of two builds on the same texts: plain records, crafted lines and
# records edited at random (characters typed, taken away, changed, lines broken), compared
# byte for byte, standard output, standard error and exit status.
# Usage: bench/compare_list.py BEFORE AFTER [FILES] [SEED]
import os, random, shutil, subprocess, sys, tempfile

before, after = sys.argv[1], sys.argv[2]
files = int(sys.argv[3]) if len(sys.argv) > 3 else 300
rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)

def pad(s, w):
    return s[:w].ljust(w, b' ')

def record():
    question = rng.choice([b"Ktore mesto je hlavnym mestom Slovenska?", b"Ako sa vola najdlhsia rieka?",
                           b"Bol Stefanik astronom?", b"A ci B?", b"-5 alebo =1+1", b"Ko\x9aice \x8a\xe1"])
    answers = [pad(p + rng.choice([b"Bratislava", b"Ko\x9aice", b"Nitra", b"", b"AB", b"12"]), 16)
               for p in (b"a)", b"b)", b"c)", b"d)")]
    friend = pad(rng.choice([b"Myslim ze A", b"", b"\"uvodzovky\", ciarka", b"tab\there"]), 16)
    digits = rng.choice([b"10058005", b"25252525", b"7", b"100", b"50302010", b"1234", b"99999999"])
    letters = rng.choice([b"AC", b"BD", b"ABC", b"CD", b"ABCD", b"AB"])
    return pad(question, 64) + b"".join(answers) + friend + digits + letters + rng.choice(b"ABCD").to_bytes(1, "big")

NOISE = b"0123456789ABCDabcd) \t\x00\x1b\x7f\x9a\xe1\x8a\r\n,\"'=+-@\\"

def edited(line):
    line = bytearray(line)
    for _ in range(rng.choice([0, 0, 1, 1, 2, 3, 6])):
        if not line:
            break
        at = rng.randrange(len(line))
        what = rng.random()
        if what < 0.35:
            line[at:at] = bytes(rng.choice(NOISE) for _ in range(rng.choice([1, 1, 2, 3, 5, 9])))
        elif what < 0.7:
            del line[at:at + rng.choice([1, 1, 2, 4, 16])]
        else:
            line[at] = rng.choice(NOISE)
    return bytes(line)

def text():
    kind = rng.random()
    if kind < 0.1:
        unit = rng.choice([b"12345678ABCDA", b"1ABCD", b"99ABA", b"12345678ABCDA12"])
        return (unit * (rng.randrange(40, 400))) + b"\n"
    lines = []
    for _ in range(rng.randrange(1, 15)):
        line = b"".join(record() for _ in range(rng.randrange(0, 5)))
        if rng.random() < 0.2:
            line = rng.choice([b"", b"poznamka", b"x", line + b"poznamka"])
        lines.append(edited(line) if rng.random() < 0.8 else line)
    return rng.choice([b"\r\n", b"\n", b"\r"]).join(lines) + rng.choice([b"", b"\r\n", b"\n"])

commands = [["list"], ["list", "--tsv"], ["list", "--csv"], ["check"]]
work = tempfile.mkdtemp()
differ = 0
lines = 0
for n in range(files):
    path = os.path.join(work, "t%d.txt" % n)
    data = text()
    lines += data.count(b"\n") + 1
    with open(path, "wb") as f:
        f.write(data)
    for command in commands:
        got = [subprocess.run([tool] + command + [path], capture_output=True) for tool in (before, after)]
        if (got[0].returncode, got[0].stdout, got[0].stderr) != (got[1].returncode, got[1].stdout, got[1].stderr):
            differ += 1
            print("DIFFERS: %s %s" % (" ".join(command), path))
shutil.rmtree(work)
print("%d texts (%d lines), %d commands each: %d differ" % (files, lines, len(commands), differ))
sys.exit(1 if differ else 0)
