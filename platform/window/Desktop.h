// The desktop face of the window system: what rooms above it may ask of the desktop window the
// device screen is shown in (its title and icon, the clipboard, coming to the front), without
// holding the back end itself.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backend/Backend.h"

namespace platform::window {

// The desktop window's title, and its icon (32-bit pixels, 0xAARRGGBB, width × height).
void SetDesktopTitle(const std::u16string& title);
void SetDesktopIcon(int width, int height, std::span<const std::uint32_t> argb);

// The desktop's clipboard. Reading may wait for another program, for at most a second.
std::u16string DesktopClipboardText();
void SetDesktopClipboardText(const std::u16string& text);

// Where the device screen is shown in the desktop window, and the window on the desktop where
// the display tells it (for screen readers' coordinates).
ScreenOnDesktop DesktopScreenPlacement();

// Asks for the desktop window to come to the front, with the activation token of the start that
// asked (empty: none). Safe from any thread, also before the window system starts: the raise is
// made on the program's thread the next time the window system reads input, and a request made
// while it waits for input ends that wait. Of requests made meanwhile, the last one counts.
void RequestDesktopRaise(std::string activationToken);

// Hands input over as if the desktop window had received it (an assistive tool's click or typed
// text, which must take its turn with the user's own): safe from any thread. The events are
// read on the program's thread the next time the window system reads input, in the order given,
// before what the back end holds then; a request made while the thread waits for input ends that
// wait. Nothing is kept from one run to the next. Positions are in device screen pixels.
void RequestInput(std::vector<InputEvent> events);

}  // namespace platform::window
