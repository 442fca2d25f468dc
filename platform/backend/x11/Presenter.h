// Puts the device screen into the window: each changed rectangle scaled by the window's whole
// factor into an image the server reads from shared memory (MIT-SHM), or sent in PutImage
// requests where the server cannot share memory with us (remote, no extension, or
// NORVALE_X11_NOSHM=1). The rest of the window is the plain dark border.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <span>
#include <vector>

#include "backend/Backend.h"
#include "backend/WindowFit.h"
#include "backend/x11/Connection.h"

namespace platform::x11 {

class Presenter {
public:
  // `sharedMemory`: whether MIT-SHM may be used where the server offers it.
  Presenter(Connection& connection, xcb_window_t window, bool sharedMemory);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // The window's new size; the screen is placed again (whole factor, centred). True when the
  // placement changed, so the caller shows everything again.
  bool Resize(PixelSize window);
  const ScreenPlacement& Placement() const { return m_placement; }
  bool SharesMemory() const { return m_shmSeg != 0; }

  // Shows `rects` of `screen`; with `border`, the dark border around it too. Returns once the
  // server has the pixels.
  void Show(std::span<const std::uint32_t> screen, std::span<const ScreenRect> rects, bool border);

private:
  void AttachSharedMemory();
  void ReleaseSharedMemory();
  void FillBorder();
  void PutRect(std::span<const std::uint32_t> screen, const ScreenRect& rect);
  void Sync();

  Connection& m_conn;
  xcb_window_t m_window;
  xcb_gcontext_t m_gc;
  PixelSize m_windowSize;
  ScreenPlacement m_placement;
  bool m_shmWanted = false;
  // The shared image: a band of the screen (scale * 240 pixels wide), reallocated when the
  // scale changes; rows up to m_shmRow (in device rows) wait for the server to read them.
  std::uint32_t m_shmSeg = 0;
  int m_shmId = -1;
  std::uint32_t* m_shmPixels = nullptr;
  int m_shmScale = 0;
  int m_shmRow = 0;
  // Scaled pixels of one rectangle on their way into a PutImage request.
  std::vector<std::uint32_t> m_rows;
};

}  // namespace platform::x11
