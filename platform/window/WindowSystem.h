// Starting and stopping the window system, and what other platform layers need of it beyond
// the public API: the back end, presenting at once, and counts for tests.
#pragma once

#include "backend/Backend.h"
#include "clock/Clock.h"
#include "gdi/Surface.h"
#include "win/WinTypes.h"

namespace platform::window {

// Starts the window system on a back end and a clock (both must outlive it). Sets the current
// clock. Only one runs at a time.
void Start(Backend& backend, Clock& clock);
// Destroys every window left, unregisters the classes, drops the queue.
void Stop();
bool IsRunning();

// Composes every changed part of the screen and presents it now (a picture control calls it
// once it has drawn a new picture, so the picture is on the display before STM_SETIMAGE
// returns). Does nothing when nothing changed.
void PresentNow();

// While one lives, nothing is presented, not even by PresentNow: a dialog being made (whose
// WM_INITDIALOG may pump messages, and so present) then appears whole once it is shown, never the
// screen without it first. The next present after the last hold shows everything that changed.
class PresentHold {
public:
  PresentHold();
  ~PresentHold();
  PresentHold(const PresentHold&) = delete;
  PresentHold& operator=(const PresentHold&) = delete;
};

// A switch for benchmarks and tests, set once by the start-up: while `fd` is an open file (not
// -1), every frame handed to the back end is also written there as one line, "frame N HASH": N
// counts from 1, HASH is 16 hex digits of the 64-bit FNV-1a of its 240 x 320 pixels (each the
// 32-bit value 0x00RRGGBB, row by row). A watcher that grabs the window can so tell the frames
// the program composed from anything else. The file stays the caller's to close.
void LogFrameHashes(int fd);

// The composed screen as last presented (240 x 320).
const gdi::Surface& Screen();

// The part of the screen that windows may use: the whole screen until the shell reserves its
// bars and the raised input panel. Boxes and dialogs place themselves inside it.
void SetWorkArea(const RECT& area);
RECT WorkArea();

int LiveWindowCount();
std::size_t QueueLength();

// Registers one of the predefined classes (the controls, the dialog class) under its fixed
// atom, so templates and CreateWindowEx can name it by atom or by name.
ATOM RegisterSystemClass(const WNDCLASS& wc, ATOM atom);

// A top-level window whose caption the shell shows in its navigation bar (SHInitDialog): the
// window manager then draws no caption bar of its own on it.
void SetShellManaged(HWND topLevel, bool managed);
bool IsShellManaged(HWND topLevel);

// A hook the shell uses: called after a top-level window is created, shown, hidden, activated
// or destroyed, so it can keep its bars and the caption in step.
using TopLevelHook = void (*)(HWND topLevel, UINT event);
void SetTopLevelHook(TopLevelHook hook);

// A hook for an observer of the whole window tree (the accessibility bridge), which reads what
// changed through the public API once the thread settles rather than on every message:
// AfterMessage after a window procedure returns from a message sent or dispatched to it;
// Presented after a frame went to the back end; Pausing before the thread stops for a while
// (it sleeps, or waits for input). The observer may send messages itself (they are reported
// too). Kept for one run, like the top-level hook.
enum class TreeMoment { AfterMessage, Presented, Pausing };
using TreeObserver = void (*)(TreeMoment moment, HWND hwnd, UINT message);
void SetTreeObserver(TreeObserver observer);

// Draws the caption text into the caption bar of a top level that has one (the bar is filled
// already; `bar` is in the window DC's coordinates). Set by the dialog layer, so the window
// manager itself needs no text.
using CaptionPainter = void (*)(HWND topLevel, HDC windowDc, const RECT& bar);
void SetCaptionPainter(CaptionPainter painter);

}  // namespace platform::window
