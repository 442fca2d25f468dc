// Glue between the window tree and the compositor: which surfaces lie where, in which order,
// and handing the changed screen to the back end.
#include "window/Paint.h"
#include "window/WindowSystem.h"

namespace platform::window {

void MarkScreenDirty(const RECT& screenRect) {
  Sys().compositor.MarkDirty(screenRect);
}

void ComposeAndPresent() {
  System& sys = Sys();
  if (!sys.compositor.NeedsPresent()) return;
  std::vector<Layer> layers;
  for (HWND h : sys.topLevels) {
    const Window* w = Find(h);
    if (w && w->Visible() && w->surface) {
      layers.push_back(Layer{w->surface.get(), POINT{w->rect.left, w->rect.top}});
    }
  }
  const std::vector<ScreenRect> changed = sys.compositor.Compose(layers);
  if (!changed.empty() && sys.backend)
    sys.backend->Present(sys.compositor.Screen().pixels, changed);
}

void PresentNow() {
  ComposeAndPresent();
}

const gdi::Surface& Screen() {
  return Sys().compositor.Screen();
}

}  // namespace platform::window
