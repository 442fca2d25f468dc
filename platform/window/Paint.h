// What the window manager keeps of painting: invalid areas and their merging, the window to
// paint next, DCs on window surfaces with their clips, the non-client frame, and the screen
// areas that composition must redo.
#pragma once

#include "win/WinTypes.h"
#include "window/WindowState.h"

namespace platform::window {

// Invalidation (client coordinates; null means the whole client area).
void InvalidateClientArea(Window& w, const RECT* rect, bool erase);
// The whole window, frame and background included, and every window inside it.
void InvalidateTree(Window& w);
// The place `w` covers is to be painted again from beneath: its parent's client area (and any
// sibling it overlapped), or the screen for a top level.
void ExposeArea(const Window& w);
bool NeedsPaint(const Window& w);
void ValidateWhole(Window& w);
// The next window to get WM_PAINT: shown top levels from the top, parents before children.
// With a filter, only that window or windows inside it. Null when nothing waits.
HWND FindWindowToPaint(HWND filter);

// Surfaces and DCs.
void SizeSurface(Window& top);
// A DC on the window's surface: the client area (or the whole window) cut to every ancestor's
// client area, with visible children and the siblings above it left out. `paintRect` (client
// coordinates) narrows it further for BeginPaint.
HDC MakeWindowDc(Window& w, bool wholeWindow, const RECT* paintRect = nullptr);
// Deletes a DC made by MakeWindowDc and marks what it could have drawn for composition.
bool ReleaseWindowDc(HDC hdc);
// Deletes every DC still out on a top level's surface (the surface is going away).
void ReleaseDcsOn(HWND topLevel);
// Draws the frame its styles give the window: border, modal frame, caption bar, client edge.
void PaintFrame(Window& w);

// Composition.
void MarkScreenDirty(const RECT& screenRect);
// Composes what changed and hands it to the back end, if anything did.
void ComposeAndPresent();

}  // namespace platform::window
