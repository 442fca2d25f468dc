// Puts the device screen into the window, every frame whole: the changed rectangles go into a
// server-side copy of the screen first (a pixmap the window never shows while it is written),
// then one request puts the frame's whole changed area into the window, so no other client ever
// sees part of a frame. With RENDER the copy is the 240 x 320 screen itself, filled with
// PutImage straight from the caller's buffer, and the server scales it by the window's whole
// factor (nearest neighbour): what we and the server keep does not grow with the factor, and we
// keep no second copy of the screen. Without RENDER the copy is the scaled screen, sent in pieces
// of bounded size through MIT-SHM where the server shares memory with us (unless
// NORVALE_X11_NOSHM=1), else in PutImage requests. The rest of the window is the plain dark
// border.
#pragma once

#include <xcb/render.h>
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
  // `sharedMemory`: whether MIT-SHM may be used where the server offers it. `useRender`: whether
  // RENDER may scale on the server where it is offered (tests turn it off to try the other way).
  Presenter(Connection& connection, xcb_window_t window, bool sharedMemory, bool useRender = true);
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // The window's new size; the screen is placed again (whole factor, centred). True when the
  // placement changed, so the caller shows everything again.
  bool Resize(PixelSize window);
  const ScreenPlacement& Placement() const { return m_placement; }
  bool SharesMemory() const { return m_shmSeg != 0; }
  bool ScalesOnServer() const { return m_sourcePicture != 0; }

  // Shows `rects` of `screen`; with `border`, the dark border around it too. The frame reaches
  // the window in one request; returns once the server has the pixels.
  void Show(std::span<const std::uint32_t> screen, std::span<const ScreenRect> rects, bool border);

private:
  void StartRender();
  void AttachSharedMemory();
  void ReleaseSharedMemory();
  void MakeScaledCopy();
  void FillBorder();
  // Into the server's copy of the screen: `rect` of `screen`, at the copy's own scale.
  void Upload(std::span<const std::uint32_t> screen, const ScreenRect& rect);
  void UploadScaled(std::span<const std::uint32_t> screen, const ScreenRect& rect);
  // From the copy into the window: `rect` (device pixels) in one request.
  void CopyToWindow(const ScreenRect& rect);
  void Sync();

  Connection& m_conn;
  xcb_window_t m_window;
  xcb_gcontext_t m_gc;
  PixelSize m_windowSize;
  ScreenPlacement m_placement;
  // The server's copy: with RENDER the screen at factor 1 and a picture on it and on the window;
  // without, the screen at the window's factor (m_copyScale).
  xcb_pixmap_t m_copy = 0;
  int m_copyScale = 0;
  // The factor the window's pixels were last set up for (transform or scaled copy).
  int m_scaledFor = 0;
  xcb_render_picture_t m_sourcePicture = 0;
  xcb_render_picture_t m_windowPicture = 0;
  // The shared image the scaled copy is written from, one piece at a time (without RENDER
  // only): written again only after the server has read it (Sync).
  bool m_shmWanted = false;
  std::uint32_t m_shmSeg = 0;
  std::uint32_t* m_shmPixels = nullptr;
  bool m_shmBusy = false;
  // Scaled pixels on their way into a PutImage request, at most one piece's worth.
  std::vector<std::uint32_t> m_rows;
};

}  // namespace platform::x11
