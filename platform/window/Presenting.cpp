// Glue between the window tree and the compositor: which surfaces lie where, in which order,
// and handing the changed screen to the back end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <span>

#include "window/Paint.h"
#include "window/WindowSystem.h"

namespace platform::window {
namespace {

// The frame-hash log: a switch of the process's, set once by the start-up.
int g_frameLog = -1;
unsigned long g_framesLogged = 0;

void LogFrame(std::span<const std::uint32_t> pixels) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::uint32_t p : pixels) hash = (hash ^ (p & 0x00FFFFFFu)) * 1099511628211ULL;
  char line[64];
  const int n = std::snprintf(line, sizeof line, "frame %lu %016llx\n", ++g_framesLogged,
                              static_cast<unsigned long long>(hash));
  // A log that cannot be written is given up: it is only a measuring aid.
  if (n <= 0 || ::write(g_frameLog, line, static_cast<std::size_t>(n)) != n) g_frameLog = -1;
}

}  // namespace

void MarkScreenDirty(const RECT& screenRect) {
  Sys().compositor.MarkDirty(screenRect);
}

void ComposeAndPresent() {
  System& sys = Sys();
  if (sys.presentHolds > 0 || !sys.compositor.NeedsPresent()) return;
  std::vector<Layer> layers;
  for (HWND h : sys.topLevels) {
    const Window* w = Find(h);
    if (w && w->Visible() && w->surface) {
      layers.push_back(Layer{w->surface.get(), POINT{w->rect.left, w->rect.top}});
    }
  }
  const std::vector<ScreenRect> changed = sys.compositor.Compose(layers);
  if (!changed.empty() && sys.backend) {
    sys.backend->Present(sys.compositor.Screen().pixels, changed);
    // After the present, so the frame reaches the display no later for being logged.
    if (g_frameLog >= 0) LogFrame(sys.compositor.Screen().pixels);
    NotifyTree(TreeMoment::Presented);
  }
}

void LogFrameHashes(int fd) {
  g_frameLog = fd;
  g_framesLogged = 0;
}

void PresentNow() {
  ComposeAndPresent();
}

PresentHold::PresentHold() {
  ++Sys().presentHolds;
}

PresentHold::~PresentHold() {
  // A window system stopped and started again meanwhile holds nothing.
  if (Sys().presentHolds > 0) --Sys().presentHolds;
}

const gdi::Surface& Screen() {
  return Sys().compositor.Screen();
}

}  // namespace platform::window
