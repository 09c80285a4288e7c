#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Drives the built program in a real X window, as an operator would, and checks the files.

Starts Xvfb and zbornik in a fresh folder, clicks and types with xdotool, answers each message
box with Enter, and reads the HEX file back with srec_cat. Screenshots of every step are kept
under the screenshot folder when something goes wrong.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ZBORNIK = os.path.abspath(sys.argv[1])
SHOTS = os.path.abspath(sys.argv[2])
DEADLINE = time.monotonic() + 240  # the whole run, start to end

WINDOW_X, WINDOW_Y = 150, 11
MENU_BAR = 18  # height of the menu bar above the client area; controls are clicked at their middle
step_no = 0
env = dict(os.environ)


class Failure(Exception):
    pass


def run(*args, check=True, **kw):
    return subprocess.run(args, env=env, check=check, capture_output=True, text=True, timeout=20, **kw)


def wait_for(what, predicate, timeout=10.0):
    end = min(time.monotonic() + timeout, DEADLINE)
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise Failure("timed out waiting for " + what)


def screenshot(name):
    global step_no
    step_no += 1
    path = os.path.join(SHOTS, "%02d-%s.png" % (step_no, name))
    run("import", "-window", "root", path, check=False)
    return path


main_window = None


def windows(pattern="."):
    """Visible top-level windows whose title matches (xdotool matches without regard to case)."""
    out = run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False).stdout
    return [w for w in out.split() if w]


def boxes():
    """The visible windows besides the main one: message boxes and the file dialog."""
    return [w for w in windows() if w != main_window]


def click(x, y):
    """Clicks at a point of the client area, measured as the window's layout measures it."""
    run("xdotool", "mousemove", str(WINDOW_X + x), str(WINDOW_Y + MENU_BAR + y), "click", "1")


def click_menu(x):
    run("xdotool", "mousemove", str(WINDOW_X + x), str(WINDOW_Y + MENU_BAR // 2), "click", "1")


def type_text(text):
    """Types as a keyboard does. A letter the keymap lacks makes xdotool remap a key first, which
    the program only sees in time when typed slowly."""
    start = 0
    while start < len(text):
        ascii_run = start
        while ascii_run < len(text) and ord(text[ascii_run]) < 0x80:
            ascii_run += 1
        if ascii_run > start:
            run("xdotool", "type", "--delay", "3", text[start:ascii_run])
        if ascii_run < len(text):
            run("xdotool", "type", "--delay", "120", text[ascii_run])
            time.sleep(0.05)
        start = ascii_run + 1


def bind_letters(text):
    """Gives every letter of text that the keymap lacks a key of its own, before any typing.
    Otherwise xdotool remaps a spare key for each such letter and maps it back at once, and a
    busy program may read the key only after it is gone."""
    if not shutil.which("xmodmap"):
        return
    missing = sorted({c for c in text if ord(c) >= 0x80})
    free = [line.split()[1] for line in run("xmodmap", "-pke").stdout.splitlines()
            if line.startswith("keycode") and line.rstrip().endswith("=")]
    commands = ["keycode %s = U%04X" % (code, ord(c)) for code, c in zip(reversed(free), missing)]
    if commands:
        run("xmodmap", *sum((["-e", c] for c in commands), []))


def has_warning_red(shot, left, top, width, height):
    """Whether the strip's red shows in a part of the client area of a screenshot."""
    colours = run("convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, WINDOW_X + left, WINDOW_Y + MENU_BAR + top),
                  "-format", "%c", "histogram:info:-").stdout
    # Small text is drawn smoothed: its darkest pixels are red with a little grey in them.
    for r, g, b in re.findall(r"\(\s*(\d+),\s*(\d+),\s*(\d+)", colours):
        if int(r) >= 120 and int(g) <= 24 and int(b) <= 24:
            return True
    return False


def keyboard_window():
    """The top-level window that has the keyboard, or None."""
    out = run("xdotool", "getwindowfocus", check=False).stdout.split()
    return out[0] if out else None


def key(*keys):
    run("xdotool", "key", *keys)


def fill(left, top, width, height, text, keep_prefix=False):
    click(left + width // 2, top + height // 2)
    if keep_prefix:
        key("End")
    type_text(text)


def focus(window):
    """Gives a window the keyboard: with no window manager, the keyboard follows the pointer."""
    run("xdotool", "mousemove", "--window", window, "5", "5")
    run("xdotool", "windowfocus", "--sync", window, check=False)


def answer_message(why):
    """Waits for the modal box, shows it to the record, and closes it with Enter."""
    box = wait_for("message box (%s)" % why, boxes)
    screenshot("message-" + why)
    focus(box[0])
    key("Return")
    wait_for("message box to close (%s)" % why, lambda: not boxes())


def answer_message_by_key(why):
    """Waits for the modal box and closes it with Enter, leaving the pointer where it is."""
    wait_for("message box (%s)" % why, boxes)
    time.sleep(0.2)
    screenshot("message-" + why)
    key("Return")
    wait_for("message box to close (%s)" % why, lambda: not boxes())


def question(n):
    return {
        "question": "Otazka %d: ktore mesto je hlavne?" % n,
        "answers": ["Praha", "Viedeň", "Bratislava %d" % n, "Budapešť"],
        "friend": "Asi C",
        "percent": ["10", "05", "80", "05"],
    }


def pad(text, width):
    return text + " " * (width - len(text))


def record(q):
    prefixes = ["a)", "b)", "c)", "d)"]
    rec = pad(q["question"], 64)
    rec += "".join(pad(p + a, 16) for p, a in zip(prefixes, q["answers"]))
    rec += pad(q["friend"], 16)
    rec += "".join(q["percent"])
    return rec + "AC" + "C"


def type_question(q, question_only=False, rest_only=False):
    if not rest_only:
        fill(7, 40, 561, 24, q["question"])
    if question_only:
        return
    for top, answer in zip((96, 160, 216, 272), q["answers"]):
        fill(7, top, 210, 24, answer, keep_prefix=True)
    fill(7, 408, 210, 24, q["friend"])
    for left, percent in zip((31, 119, 207, 295), q["percent"]):
        fill(left, 464, 26, 24, percent)
    click(32 + 8, 336 + 8)   # 50:50 keeps A
    click(160 + 8, 336 + 8)  # and C
    click(456 + 10, 112 + 8)  # C is right


def press_next():
    click(408 + 88, 360 + 16)


def type_question_by_keys(q):
    """Types a whole question from the keyboard alone, starting in the question field: Tab from
    field to field (past the text box and "Dalsia otazka"), Space on the marks, Ctrl+Return to
    accept. The 50:50 marks are left out at first: the refusal must bring the keyboard to A)."""
    type_text(q["question"])
    key("Tab")
    type_text(q["answers"][0])
    key("Tab", "Tab", "Tab")  # the text box, "Dalsia otazka", answer B
    for answer in q["answers"][1:]:
        type_text(answer)
        key("Tab")
    type_text(q["friend"])
    key("Tab")
    type_text(q["percent"][0])
    key("Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab")  # past the 50:50 marks, to the answer C
    key("space")
    key("Tab", "Tab")
    for percent in q["percent"][1:]:
        type_text(percent)
        key("Tab")
    screenshot("keys-without-50-50")
    key("ctrl+Return")
    answer_message_by_key("keys-refused")
    key("space", "Tab", "Tab", "space")  # 50:50 keeps A and C
    screenshot("keys-filled")
    key("ctrl+Return")


# The game's character table, written out again here so that the program's own is not the judge.
def image_of(text_bytes):
    out = bytearray()
    carried = 0x20
    for p in range(32768):
        if p >= len(text_bytes):
            b = 0x20
        else:
            c = text_bytes[p]
            if 0x20 <= c <= 0x3F or 0x41 <= c <= 0x5A or 0x61 <= c <= 0x7A or c in (0x5B, 0x5F):
                b = c
            elif c == 0x5D:
                b = 0x5C
            elif c == 0x5E:
                b = 0x5D
            else:
                b = carried
        out.append(b)
        carried = b
    return bytes(out)


def check_files(folder, expected_text):
    with open(os.path.join(folder, "texty.txt"), "rb") as f:
        text = f.read()
    if text != expected_text:
        at = next((i for i in range(min(len(text), len(expected_text))) if text[i] != expected_text[i]),
                  min(len(text), len(expected_text)))
        raise Failure("texty.txt differs at byte %d of %d (expected %d):\n got      %r\n expected %r"
                      % (at, len(text), len(expected_text), text[max(0, at - 60):at + 60],
                         expected_text[max(0, at - 60):at + 60]))
    hex_path = os.path.join(folder, "temxyzbg.hex")
    with open(hex_path, "rb") as f:
        hex_bytes = f.read()
    lines = hex_bytes.split(b"\r\n")
    if len(lines) != 2050 or lines[-1] != b"" or b"\n" in hex_bytes.replace(b"\r\n", b""):
        raise Failure("temxyzbg.hex does not hold 2,049 lines ending CR LF")
    image = os.path.join(folder, "image.bin")
    # srec_cat rejects any record whose checksum is wrong.
    result = run("srec_cat", hex_path, "-intel", "-o", image, "-binary", check=False)
    if result.returncode != 0:
        raise Failure("srec_cat refused temxyzbg.hex: " + result.stderr)
    with open(image, "rb") as f:
        got = f.read()
    if len(got) != 32768:
        raise Failure("image is %d bytes, not 32768" % len(got))
    want = image_of(text)
    if got != want:
        at = next(i for i in range(32768) if got[i] != want[i])
        raise Failure("image differs at 0x%04X: 0x%02X, expected 0x%02X" % (at, got[at], want[at]))


def start_zbornik(folder, what, ready, timeout=20.0):
    """Starts the program in folder and waits until ready() finds its first window. On a busy
    machine Xvfb now and then refuses a new client ("could not connect to display"): that start
    failed in the harness, not in the program, and is tried once more, saying so. Any other end
    of the program fails the run with what it printed."""
    for attempt in (1, 2):
        app = subprocess.Popen([ZBORNIK], cwd=folder, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        found = wait_for(what, lambda: ready() or (app.poll() is not None and ["ended"]), timeout)
        if found != ["ended"]:
            return app, found
        said = app.stderr.read().decode(errors="replace")
        if attempt == 1 and "could not connect to display" in said:
            print("e2e: zbornik could not connect to Xvfb, starting it again", file=sys.stderr)
            continue
        raise Failure("zbornik ended at start with status %s: %s" % (app.returncode, said[-2000:]))


def recovery_copy_holds(text):
    data = os.path.join(env.get("XDG_DATA_HOME") or os.path.join(env["HOME"], ".local", "share"), "zbornik")
    try:
        names = os.listdir(data)
    except OSError:
        return False
    for name in names:
        path = os.path.join(data, name)
        try:
            with open(path, "rb") as copy:
                if text in copy.read():
                    return True
        except OSError:
            pass
    return False


def recovery_scenario():
    """Two questions accepted, the program killed, started again in the same folder: the box
    offers them back, Enter answers Yes, and Save writes them as if nothing had happened."""
    global main_window
    folder = tempfile.mkdtemp(prefix="zbornik-e2e-recovery-")
    app = None
    try:
        app, found = start_zbornik(folder, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        texts = [question(21), question(22)]
        for q in texts:
            type_question(q)
            press_next()
        screenshot("recovery-two-accepted")
        # The copy is written and synced on a thread of its own; on a busy disk that takes longer
        # than any fixed pause, so the kill waits until the copy holds the second question.
        wait_for("the recovery copy to hold both questions",
                 lambda: recovery_copy_holds(texts[-1]["question"].encode("cp1250")))
        app.kill()
        app.wait(timeout=5)
        main_window = None

        # The question comes before the window.
        app, box = start_zbornik(folder, "the recovery question", windows)
        screenshot("recovery-question")
        focus(box[0])
        key("Return")
        wait_for("the recovery question to close", lambda: box[0] not in windows())
        main_window = wait_for("the window after the question", windows)[0]
        time.sleep(0.3)
        screenshot("recovery-restored")
        click_menu(22)  # Save
        answer_message("recovery-saved")
        check_files(folder, "".join(record(q) for q in texts).encode("cp1250") + b"\r\n")

        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        if app.returncode != 0:
            raise Failure("zbornik ended with status %d" % app.returncode)
        print("e2e: two questions accepted, program killed, offered back at the next start and saved: files exact")
    except Failure as error:
        # What the program said, and whether it still runs, is what tells a hang from a crash.
        if app and app.poll() is None:
            raise Failure("%s (zbornik still running)" % error)
        if app:
            raise Failure("%s (zbornik ended with status %s: %s)"
                          % (error, app.returncode, app.stderr.read().decode(errors="replace")[-2000:]))
        raise
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(timeout=5)
        shutil.rmtree(folder, ignore_errors=True)


def import_scenario():
    """A spreadsheet's file of five questions (a header, semicolons, UTF-8 with its accents, the
    answers without their prefixes) brought in with Ctrl+I, the listing previewed with Ctrl+P, and
    saved with Ctrl+S: texty.txt holds the five records as if typed."""
    global main_window
    folder = tempfile.mkdtemp(prefix="zbornik-e2e-import-")
    app = None
    try:
        texts = [question(n) for n in range(31, 36)]
        with open(os.path.join(folder, "otazky.csv"), "w", encoding="utf-8", newline="") as f:
            f.write("Otazka;A;B;C;D;Znamy;A %;B %;C %;D %;50:50;Spravna\r\n")
            for q in texts:
                f.write(";".join([q["question"]] + q["answers"] + [q["friend"]] + q["percent"] + ["AC", "C"]) + "\r\n")
        app, found = start_zbornik(folder, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        focus(main_window)
        key("ctrl+i")
        dialog = wait_for("the CSV dialog", boxes)
        time.sleep(0.3)
        screenshot("import-dialog")
        focus(dialog[0])
        type_text("otazky.csv")
        key("Return")
        answer_message("imported")
        focus(main_window)
        key("ctrl+p")
        preview = wait_for("the print preview", boxes)
        time.sleep(0.5)
        screenshot("listing-preview")
        focus(preview[0])
        key("Escape")
        wait_for("the print preview to close", lambda: not boxes())
        focus(main_window)
        key("ctrl+s")
        answer_message("import-saved")
        check_files(folder, "".join(record(q) for q in texts).encode("cp1250") + b"\r\n")
        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        if app.returncode != 0:
            raise Failure("zbornik ended with status %d" % app.returncode)
        print("e2e: five questions imported from a CSV file with Ctrl+I, the listing previewed with Ctrl+P, saved: files exact")
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(timeout=5)
        shutil.rmtree(folder, ignore_errors=True)


def refused_load_scenario():
    """Load of a pipe: refused at once, as one box with OK that Return closes. No progress box may
    come up behind it and stand over it, modal, so that the window looks frozen."""
    global main_window
    folder = tempfile.mkdtemp(prefix="zbornik-e2e-fifo-")
    app = None
    try:
        os.mkfifo(os.path.join(folder, "rura.txt"))
        app, found = start_zbornik(folder, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        click_menu(62)  # Load
        dialog = wait_for("the file dialog", boxes)
        time.sleep(0.3)
        focus(dialog[0])
        type_text("rura.txt")
        key("Return")
        wait_for("the file dialog to close", lambda: dialog[0] not in windows())
        box = wait_for("the refusal", boxes)
        # Past the time after which a progress box shows itself.
        time.sleep(1.0)
        shot = screenshot("fifo-refused")
        if len(boxes()) != 1:
            raise Failure("%d boxes over the window after a refused Load, not one: %s" % (len(boxes()), shot))
        focus(box[0])
        key("Return")
        wait_for("the refusal to close on Return", lambda: not boxes(), 3)
        time.sleep(0.6)
        if boxes():
            raise Failure("a box came up after the refusal was closed: " + screenshot("fifo-after"))
        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        print("e2e: a Load of a pipe refused with one box, closed by Return")
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(timeout=5)
        shutil.rmtree(folder, ignore_errors=True)


def caption_crop(shot, name):
    """Label1, the prize caption, cut out of a screenshot."""
    path = os.path.join(SHOTS, "caption-%s.png" % name)
    run("convert", shot, "-crop", "260x22+%d+%d" % (WINDOW_X + 8, WINDOW_Y + MENU_BAR + 6), "+repage", path)
    return path


def same_pixels(a, b):
    result = run("compare", "-metric", "AE", a, b, "null:", check=False)
    return result.stderr.strip().split()[0] == "0"


def numbering_scenario():
    """A set of 23 questions loaded at the start of a run: Yes to numbering on, and Label1 shows
    the 24th question's prize, the 9th of series 2, drawn as the caption after 8 questions typed
    in a run of its own is drawn."""
    global main_window
    folder = tempfile.mkdtemp(prefix="zbornik-e2e-numbering-")
    reference = tempfile.mkdtemp(prefix="zbornik-e2e-numbering-ref-")
    app = None
    try:
        loaded = "".join(record(question(n)) for n in range(1, 24)).encode("cp1250") + b"\r\n"
        with open(os.path.join(folder, "sada.txt"), "wb") as f:
            f.write(loaded)
        app, found = start_zbornik(folder, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        first_caption = caption_crop(screenshot("numbering-start"), "first")
        click_menu(62)  # Load
        dialog = wait_for("the file dialog", boxes)
        time.sleep(0.3)
        focus(dialog[0])
        type_text("sada.txt")
        key("Return")
        wait_for("the file dialog to close", lambda: dialog[0] not in windows())
        answer_message("numbering-question")  # Enter: Yes
        time.sleep(0.3)
        after_yes = caption_crop(screenshot("numbering-yes"), "after-yes")
        if same_pixels(after_yes, first_caption):
            raise Failure("Label1 still shows the first question's prize after Yes: " + after_yes)

        # The run goes on from there: one more question, and Save adds it after the set.
        q = question(24)
        type_question(q)
        press_next()
        click_menu(22)  # Save
        answer_message("numbering-saved")
        check_files(folder, loaded + record(q).encode("cp1250") + b"\r\n")
        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        main_window = None

        # Eight questions typed in a fresh run bring Label1 to the 9th question's prize.
        app, found = start_zbornik(reference, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        for n in range(1, 9):
            type_question(question(n))
            press_next()
        time.sleep(0.3)
        ninth = caption_crop(screenshot("numbering-eight-typed"), "ninth")
        if not same_pixels(after_yes, ninth):
            raise Failure("Label1 after Yes differs from the 9th question's prize: %s against %s" % (after_yes, ninth))
        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        print("e2e: a set of 23 questions loaded, Yes to numbering on: Label1 shows the 9th question's prize,"
              " the next question saved after the set")
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(timeout=5)
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(reference, ignore_errors=True)


def main():
    os.makedirs(SHOTS, exist_ok=True)
    for old in os.listdir(SHOTS):
        os.remove(os.path.join(SHOTS, old))
    folder = tempfile.mkdtemp(prefix="zbornik-e2e-")
    xvfb = app = None
    try:
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as r:
            display = r.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        env["DISPLAY"] = ":" + display
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        bind_letters("".join(question(1)["answers"]))

        global main_window
        app, found = start_zbornik(folder, "the window", lambda: windows("^Zbornik$"))
        main_window = found[0]
        time.sleep(0.3)
        if boxes():
            raise Failure("more than the one window at start")
        screenshot("start")

        # A question with only its text: refused, and nothing is added.
        first = question(1)
        type_question(first, question_only=True)
        press_next()
        answer_message("refused")
        type_question(first, rest_only=True)
        screenshot("first-filled")
        # "Viedeň" and "Budapešť": the status strip's warning line below Save turns red.
        shot = screenshot("strip-warning")
        if not has_warning_red(shot, 364, 482, 267, 14):
            raise Failure("the status strip shows no warning for the accented letters: " + shot)
        press_next()
        texts = [first]
        typing = 0.0
        for n in range(2, 17):
            q = question(n)
            started = time.monotonic()
            type_question(q)
            press_next()
            typing += time.monotonic() - started
            texts.append(q)
            if n == 15:
                answer_message("series")
        # bench_import prints its figures beside this one: a question typed, as the operator does.
        with open(os.path.join(os.path.dirname(SHOTS), "e2e-typing.txt"), "w") as f:
            f.write("%.1f\n" % (typing * 1000 / 15))
        screenshot("sixteen-accepted")
        if boxes():
            raise Failure("a message box is open that should not be")

        click_menu(22)  # Save
        answer_message("saved-menu")
        first_save = "".join(record(q) for q in texts).encode("cp1250") + b"\r\n"
        check_files(folder, first_save)

        click_menu(62)  # Load
        dialog = wait_for("the file dialog", boxes)
        time.sleep(0.3)
        screenshot("load-dialog")
        focus(dialog[0])
        type_text("texty.txt")
        key("Return")
        wait_for("the file dialog to close", lambda: not boxes())
        screenshot("loaded")
        # With no window manager to give it back, the window takes the keyboard again itself.
        wait_for("the window to have the keyboard after Load", lambda: keyboard_window() == main_window, 3)

        last = question(17)
        type_question(last)
        press_next()
        click(408 + 88, 432 + 16)  # the Save button
        answer_message("saved-button")
        second_save = first_save + record(last).encode("cp1250") + b"\r\n"
        check_files(folder, second_save)

        # One question and a Save from the keyboard alone, after one click into the question.
        by_keys = question(18)
        click(7 + 280, 40 + 12)
        type_question_by_keys(by_keys)
        time.sleep(0.2)
        if boxes():
            raise Failure("the question typed from the keyboard was refused")
        key("ctrl+s")
        answer_message_by_key("saved-ctrl-s")
        third_save = second_save + record(by_keys).encode("cp1250") + b"\r\n"
        check_files(folder, third_save)

        # Tab from answer A goes into the text box: the strip says where the keys go. Ctrl+S there,
        # Enter on its message, and the next keys still land in the text box.
        click(7 + 105, 96 + 12)
        key("Tab")
        time.sleep(0.3)
        shot = screenshot("keys-in-text-box")
        if not has_warning_red(shot, 344, 65, 265, 14):
            raise Failure("the strip does not say that the keys go into the text box: " + shot)
        key("ctrl+s")
        answer_message_by_key("saved-from-text-box")
        type_text("Torysa")
        key("ctrl+s")
        answer_message_by_key("saved-with-torysa")
        with open(os.path.join(folder, "texty.txt"), "rb") as f:
            text = f.read()
        if text.replace(b"Torysa", b"", 1) != third_save or b"Torysa" not in text:
            raise Failure("the keys typed after Ctrl+S in the text box did not land there: %r" % text[-200:])
        check_files(folder, text)

        # "Prehlad sady" from the keyboard: Ctrl+L, Down to question 2, Enter, a new question text,
        # Ctrl+Return, Save: texty.txt has exactly that record replaced.
        focus(main_window)
        click(7 + 280, 40 + 12)
        key("ctrl+l")
        overview = wait_for("the set overview", lambda: windows("^Prehlad sady$"))
        time.sleep(0.3)
        focus(overview[0])
        key("Down")
        key("Return")
        time.sleep(0.3)
        screenshot("overview-correcting")
        focus(main_window)
        click(7 + 280, 40 + 12)
        key("ctrl+a")
        type_text("Otazka 2: ktore mesto je najvacsie?")
        key("ctrl+Return")
        time.sleep(0.2)
        if boxes() != overview:
            raise Failure("the corrected question was refused")
        screenshot("overview-corrected")
        # Esc closes the overview when no correction is under way.
        focus(overview[0])
        key("Escape")
        wait_for("the set overview to close", lambda: not windows("^Prehlad sady$"))
        focus(main_window)
        key("ctrl+s")
        answer_message_by_key("saved-correction")
        old = record(texts[1]).encode("cp1250")
        fixed = dict(texts[1], question="Otazka 2: ktore mesto je najvacsie?")
        if text.count(old) != 1:
            raise Failure("question 2 is not once in texty.txt before the correction")
        check_files(folder, text.replace(old, record(fixed).encode("cp1250")))

        click_menu(98)  # Exit
        wait_for("the program to end", lambda: app.poll() is not None)
        if app.returncode != 0:
            raise Failure("zbornik ended with status %d" % app.returncode)
        print("e2e: 18 questions typed, the last from the keyboard alone, two refused, three Saves (the last"
              " with Ctrl+S), a Load and a correction from the set overview in a real window: files exact")
        recovery_scenario()
        import_scenario()
        refused_load_scenario()
        numbering_scenario()
        if not os.environ.get("ZBORNIK_E2E_KEEP"):
            shutil.rmtree(SHOTS, ignore_errors=True)
        return 0
    except (Failure, subprocess.SubprocessError, OSError) as error:
        try:
            screenshot("failure")
        except Exception:
            pass
        print("e2e FAILED: %s" % error, file=sys.stderr)
        for shot in sorted(os.listdir(SHOTS)):
            print("  screenshot: " + os.path.join(SHOTS, shot), file=sys.stderr)
        return 1
    finally:
        for proc in (app, xvfb):
            if proc and proc.poll() is None:
                proc.kill()
                proc.wait(timeout=5)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
