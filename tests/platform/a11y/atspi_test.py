#!/usr/bin/python3
# A screen reader's session with the program, run inside dbus-run-session by atspi_test.sh: the
# accessibility bus started here, the program started with accessibility off and then turned
# on, and everything after asked and done through pyatspi as a reader would: the tree, the
# focus moving with Tab, the notice box, typing and setting the edit's text, "Phonetic" pressed
# through its action, a row selected and "Morse" pressed, the tree walked while the lamp plays.
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

exe, launcher = sys.argv[1], sys.argv[2]
artifacts = os.environ.get("NORVALE_TEST_ARTIFACTS", "/tmp")
os.makedirs(artifacts, exist_ok=True)
procs = []


def end_all():
    for p in procs:
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGTERM) if p.pid == procs[0].pid else p.kill()
            except ProcessLookupError:
                pass
    for p in procs:
        p.wait()


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    end_all()
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def pump(seconds, until=lambda: False):
    """Lets libatspi deliver events for up to `seconds`, or until `until()` holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        if time.monotonic() >= end:
            return False
        time.sleep(0.01)


def set_status(name, value):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:" + name,
                    "variant:boolean:" + ("true" if value else "false")],
                   check=True, stdout=subprocess.DEVNULL)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "Norvale":
                return app
        except GLib.GError:
            pass  # an application leaving while it is asked
    return None


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def described(acc):
    return "%s %r" % (acc.getRoleName(), acc.name)


# The accessibility bus, as a desktop session starts it; in a process group of its own, so its
# bus ends with it.
procs.append(subprocess.Popen([launcher, "--launch-immediately"], start_new_session=True))
for _ in range(100):
    owned = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                           capture_output=True, text=True).stdout
    if "true" in owned:
        break
    time.sleep(0.05)
else:
    fail("the accessibility bus launcher did not start")
set_status("IsEnabled", False)
set_status("ScreenReaderEnabled", False)

err = open(os.path.join(artifacts, "atspi_program.err"), "w")
program = subprocess.Popen([exe], stderr=err)
procs.append(program)
window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Norvale$"],
                        capture_output=True, text=True, timeout=20).stdout.split()[0]



def loaded_dbus_libraries():
    with open("/proc/%d/maps" % program.pid) as maps:
        return {line.split()[-1] for line in maps if "libsystemd" in line or "libdbus" in line}


# Off: the program is not on the accessibility bus, and has loaded no D-Bus library to know it.
time.sleep(0.5)
check(application() is None, "the program registered while accessibility was off")
check(not loaded_dbus_libraries(), "with accessibility off the program loaded %s" % loaded_dbus_libraries())

# A screen reader starts: the program follows the change and embeds itself.
events = []


def on_event(event):
    data = event.any_data
    events.append((event.type, event.source, event.detail1,
                   data if isinstance(data, str) else None))


for kind in ["object:state-changed:focused", "object:text-changed:insert",
             "object:text-changed:delete", "object:announcement", "object:selection-changed",
             "object:active-descendant-changed", "window:create", "window:destroy",
             "window:activate", "object:property-change:accessible-name",
             "object:children-changed"]:
    pyatspi.Registry.registerEventListener(on_event, kind)
set_status("ScreenReaderEnabled", True)
check(pump(5, lambda: application() is not None), "the program did not register when a screen "
      "reader started")
app = application()
check(loaded_dbus_libraries(), "the bridge serves without libsystemd?")

# The tree: the main dialog as the active frame named by its caption, its controls in their
# order with their roles, names and states, the shell's buttons after them.
frames = children(app)
check(len(frames) == 1, "one top-level window expected, got %s" % [described(f) for f in frames])
frame = frames[0]
check(frame.getRole() == pyatspi.ROLE_FRAME and frame.name == "Norvale", described(frame))
check({"active", "showing", "visible", "enabled"} <= states(frame), "frame states %s" % states(frame))
expected = [(pyatspi.ROLE_ENTRY, ""), (pyatspi.ROLE_LIST, ""), (pyatspi.ROLE_PUSH_BUTTON, "Phonetic"),
            (pyatspi.ROLE_PUSH_BUTTON, "?"), (pyatspi.ROLE_PUSH_BUTTON, "Morse"),
            (pyatspi.ROLE_LABEL, ""), (pyatspi.ROLE_IMAGE, ""), (pyatspi.ROLE_PUSH_BUTTON, "Sign"),
            (pyatspi.ROLE_PUSH_BUTTON, "ok"), (pyatspi.ROLE_PUSH_BUTTON, "Input panel")]
got = [(c.getRole(), c.name) for c in children(frame)]
check(got == expected, "controls %s" % [described(c) for c in children(frame)])
edit, words, phonetic, about, morse, symbol, picture, sign, ok, sip = children(frame)
check({"focused", "focusable", "editable", "single line", "enabled", "sensitive", "showing"}
      <= states(edit), "edit states %s" % states(edit))
check("focused" not in states(words) and "focusable" in states(words), "list states")
for button in (phonetic, about, morse, sign, ok, sip):
    action = button.queryAction()
    check(action.nActions == 1 and action.getName(0) == "click", "%s has no click" % described(button))
check(edit.parent == frame and frame.parent == app, "parents")
check(edit.getIndexInParent() == 0 and sign.getIndexInParent() == 7, "indexes in parent")
extents = phonetic.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
check(extents.width > 0 and extents.height > 0, "Phonetic has no extents")
check(picture.queryImage().getImageSize()[0] > 0, "the picture has no size")

# The focus moves with Tab in the dialog's order, and a reader hears each move.
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
del events[:]
subprocess.run(["xdotool", "key", "--window", window, "--delay", "80", "Tab", "Tab", "Tab",
                "Tab", "Tab", "Tab"], check=True)


def focused_sequence():
    return [e[1].name or e[1].getRoleName() for e in events
            if e[0] == "object:state-changed:focused" and e[2] == 1]


order = ["list", "Phonetic", "?", "Morse", "Sign", "entry"]
pump(5, lambda: len(focused_sequence()) >= len(order))
check(focused_sequence() == order, "focus went %s" % focused_sequence())
check("focused" in states(edit), "the edit lost the focus after a round of Tab")

# "Morse" with no row: the notice appears as an alert whose text is its label, with its button.
del events[:]
check(morse.queryAction().doAction(0), "Morse's action was refused")
check(pump(5, lambda: any(e[0] == "window:create" for e in events)), "no window:create for the notice")
created = [e[1] for e in events if e[0] == "window:create"][0]
check(created.getRole() == pyatspi.ROLE_ALERT, "the notice is %s" % described(created))
parts = children(created)
check([(p.getRole(), p.name) for p in parts if p.getRole() != pyatspi.ROLE_IMAGE]
      == [(pyatspi.ROLE_LABEL, "Must select one row"), (pyatspi.ROLE_PUSH_BUTTON, "OK")],
      "notice holds %s" % [described(p) for p in parts])
check(pump(2, lambda: "active" in states(created)), "the notice is not active")
okay = [p for p in parts if p.getRole() == pyatspi.ROLE_PUSH_BUTTON][0]
check(okay.queryAction().doAction(0), "the notice's OK refused")
check(pump(5, lambda: any(e[0] == "window:destroy" for e in events)), "no window:destroy")
check(pump(2, lambda: app.childCount == 1 and "active" in states(frame)), "the frame is not active again")

# Typing: what the keyboard types is the edit's text, told as insertions.
check(edit.queryComponent().grabFocus(), "the edit refused the focus")
check(pump(5, lambda: "focused" in states(edit)), "the edit did not take the focus")
del events[:]
subprocess.run(["xdotool", "type", "--window", window, "--delay", "40", "ab"], check=True)
text = edit.queryText()
check(pump(5, lambda: text.getText(0, -1) == "ab"), "typed 'ab', the edit holds %r" % text.getText(0, -1))
inserted = "".join(e[3] for e in events if e[0] == "object:text-changed:insert")
check(inserted == "ab", "insertions told %r" % inserted)
check(text.caretOffset == 2 and text.characterCount == 2, "caret %d" % text.caretOffset)

# Setting the text through EditableText replaces it, as the user would by selecting and typing.
del events[:]
check(edit.queryEditableText().setTextContents("sos"), "setTextContents was refused")
check(pump(5, lambda: text.getText(0, -1) == "sos"), "the edit holds %r" % text.getText(0, -1))
check(text.getTextAtOffset(1, pyatspi.TEXT_BOUNDARY_CHAR)[0] == "o", "character at 1")
check(any(e[0] == "object:text-changed:delete" and e[3] == "ab" for e in events), "no deletion of 'ab'")

# "Phonetic" through its action: the rows are list items, said without the focus moving.
del events[:]
check(phonetic.queryAction().doAction(0), "Phonetic's action was refused")
rows = ["Sierra (SEE-AIR-RAH)", "Oscar (OSS-CAH)", "Sierra (SEE-AIR-RAH)"]
check(pump(5, lambda: [r.name for r in children(words)] == rows),
      "the list holds %s" % [r.name for r in children(words)])
check(all(r.getRole() == pyatspi.ROLE_LIST_ITEM for r in children(words)), "rows are not list items")
check(pump(2, lambda: any(e[0] == "object:announcement" and e[3] == ", ".join(rows) for e in events)),
      "the rows were not announced: %s" % [(e[0], e[3]) for e in events])

# A row selected through Selection, then "Morse": the program's thread plays the lamp for 2.4 s,
# and the tree is walked meanwhile, each answer within 100 ms.
del events[:]
check(words.querySelection().selectChild(1), "selectChild was refused")
check(pump(5, lambda: "selected" in states(words.getChildAtIndex(1))), "row 1 not selected")
check(words.querySelection().nSelectedChildren == 1 and words.querySelection().getSelectedChild(0).name
      == "Oscar (OSS-CAH)", "the selection")
check(pump(2, lambda: any(e[0] == "object:active-descendant-changed" for e in events)),
      "no active-descendant-changed")
del events[:]
pressed = time.monotonic()
check(morse.queryAction().doAction(0), "Morse's action was refused")
check(pump(2, lambda: symbol.name == "- - -"), "the symbol box says %r" % symbol.name)
slowest = 0.0
walks = 0


def walk(acc):
    global slowest
    start = time.monotonic()
    n = acc.childCount
    acc.name
    acc.getState()
    slowest = max(slowest, time.monotonic() - start)
    for i in range(n):
        walk(acc.getChildAtIndex(i))


while time.monotonic() - pressed < 1.5:
    walk(app)
    walks += 1
playing = time.monotonic() - pressed
check(walks >= 3, "only %d walks while the lamp played" % walks)
check(slowest < 0.1, "an answer took %.0f ms while the lamp played" % (slowest * 1000))
check(playing < 2.2, "the walks ran past the playback (%.1f s)" % playing)
check(any(e[0] == "object:property-change:accessible-name" for e in events)
      or pump(1, lambda: any(e[0] == "object:property-change:accessible-name" for e in events)),
      "no name change told for the symbol box")

# The reader leaves (the launcher turned IsEnabled on with it): the program leaves the bus and
# runs on; its round ok still ends it.
set_status("ScreenReaderEnabled", False)
set_status("IsEnabled", False)
check(pump(5, lambda: application() is None), "the program stayed on the bus")
check(program.poll() is None, "the program ended when the reader left")

# A reader again, and then the accessibility bus goes away under it (its launcher ends): the
# program runs on and says nothing.
set_status("ScreenReaderEnabled", True)
check(pump(5, lambda: application() is not None), "the program did not come back for a reader")
os.killpg(procs[0].pid, signal.SIGTERM)
procs[0].wait()
time.sleep(1)
check(program.poll() is None, "the program ended with the accessibility bus")
subprocess.run(["xdotool", "mousemove", "--window", window, str((240 - 16) * 2), str(13 * 2),
                "click", "1"], check=True)
try:
    code = program.wait(timeout=10)
except subprocess.TimeoutExpired:
    fail("the round ok did not end the program")
check(code == 0, "exit status %d" % code)
err.close()
with open(os.path.join(artifacts, "atspi_program.err")) as said:
    lines = [line for line in said if line.startswith("norvale")]
check(not lines, "the program said %s" % lines)
end_all()
print("ok: the tree, Tab focus, the notice, typing, Phonetic, Morse, %d walks during the lamp "
      "(slowest %.1f ms)" % (walks, slowest * 1000))
