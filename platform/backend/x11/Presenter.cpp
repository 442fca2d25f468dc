// Presenting: nearest-neighbour scaling of the changed rectangles into a shared-memory image
// (or PutImage requests), the dark border, and a round trip so each frame is on the server when
// Show returns and the shared image may be written again.
#include "backend/x11/Presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

ScreenRect Clip(const ScreenRect& r) {
  return ScreenRect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, kScreenWidth),
                    std::min(r.bottom, kScreenHeight)};
}

// `rect` of the screen, each pixel a k x k block, into `target` (its top-left pixel), whose rows
// are `stride` pixels apart.
void Scale(std::span<const std::uint32_t> screen, const ScreenRect& rect, int k,
           std::uint32_t* target, std::size_t stride) {
  const int width = rect.right - rect.left;
  for (int y = rect.top; y < rect.bottom; ++y) {
    const std::uint32_t* in = screen.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint32_t* row = target + static_cast<std::size_t>(y - rect.top) * k * stride;
    std::uint32_t* out = row;
    for (int x = rect.left; x < rect.right; ++x) {
      const std::uint32_t pixel = in[x] & 0x00FFFFFFu;
      for (int i = 0; i < k; ++i) *out++ = pixel;
    }
    for (int i = 1; i < k; ++i)
      std::memcpy(row + i * stride, row, static_cast<std::size_t>(width) * k * 4);
  }
}

// The shared image holds this many device rows at the window's factor (a quarter of the screen):
// a whole frame goes in four puts, and the memory is a quarter of a frame's.
constexpr int kBandRows = 80;

}  // namespace

Presenter::Presenter(Connection& connection, xcb_window_t window, bool sharedMemory)
    : m_conn(connection), m_window(window), m_gc(xcb_generate_id(connection.Get())) {
  xcb_connection_t* c = m_conn.Get();
  const std::uint32_t values[] = {kBorderColour, 0};
  xcb_create_gc(c, m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  if (sharedMemory) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    m_shmWanted = shm != nullptr && shm->present != 0;
  }
}

Presenter::~Presenter() {
  ReleaseSharedMemory();
  xcb_free_gc(m_conn.Get(), m_gc);
}

bool Presenter::Resize(PixelSize window) {
  m_windowSize = window;
  const ScreenPlacement placement = PlaceScreen(window);
  const bool changed = placement.scale != m_placement.scale || placement.left != m_placement.left ||
                       placement.top != m_placement.top;
  m_placement = placement;
  if (m_shmWanted && m_shmScale != placement.scale) {
    ReleaseSharedMemory();
    AttachSharedMemory();
  }
  return changed;
}

void Presenter::AttachSharedMemory() {
  const int k = m_placement.scale;
  const std::size_t bytes = static_cast<std::size_t>(kScreenWidth) * k * kBandRows * k * 4;
  m_shmId = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (m_shmId < 0) {
    m_shmWanted = false;
    return;
  }
  void* address = ::shmat(m_shmId, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    ::shmctl(m_shmId, IPC_RMID, nullptr);
    m_shmId = -1;
    m_shmWanted = false;
    return;
  }
  xcb_connection_t* c = m_conn.Get();
  const std::uint32_t seg = xcb_generate_id(c);
  // Checked: a server on another machine has no access to our memory and refuses the segment,
  // and then every frame goes by PutImage.
  XcbPtr<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<std::uint32_t>(m_shmId), 0)));
  // Attached (or refused) on both sides: the segment goes away with its last user.
  ::shmctl(m_shmId, IPC_RMID, nullptr);
  if (error) {
    ::shmdt(address);
    m_shmId = -1;
    m_shmWanted = false;
    m_conn.CheckAlive();
    return;
  }
  m_shmSeg = seg;
  m_shmPixels = static_cast<std::uint32_t*>(address);
  m_shmScale = k;
}

void Presenter::ReleaseSharedMemory() {
  if (m_shmSeg == 0) return;
  xcb_shm_detach(m_conn.Get(), m_shmSeg);
  ::shmdt(m_shmPixels);
  m_shmSeg = 0;
  m_shmPixels = nullptr;
  m_shmScale = 0;
  m_shmRow = 0;
  m_shmId = -1;
}

void Presenter::FillBorder() {
  const ScreenPlacement& p = m_placement;
  const int w = m_windowSize.width;
  const int h = m_windowSize.height;
  auto box = [](int x0, int y0, int x1, int y1) {
    return xcb_rectangle_t{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                           static_cast<std::uint16_t>(std::max(x1 - x0, 0)),
                           static_cast<std::uint16_t>(std::max(y1 - y0, 0))};
  };
  const xcb_rectangle_t boxes[] = {
      box(0, 0, w, p.top),                  // above
      box(0, p.Bottom(), w, h),             // below
      box(0, p.top, p.left, p.Bottom()),    // left
      box(p.Right(), p.top, w, p.Bottom())  // right
  };
  xcb_poly_fill_rectangle(m_conn.Get(), m_window, m_gc, 4, boxes);
}

void Presenter::PutRect(std::span<const std::uint32_t> screen, const ScreenRect& r) {
  const int k = m_placement.scale;
  const int width = (r.right - r.left) * k;
  xcb_connection_t* c = m_conn.Get();
  if (m_shmSeg != 0) {
    // Band after band, one below the other in the shared image; when it is full, the server
    // must have read it before it is written again.
    const std::size_t stride = static_cast<std::size_t>(kScreenWidth) * k;
    for (int top = r.top; top < r.bottom;) {
      if (m_shmRow >= kBandRows) Sync();
      const int rows = std::min(r.bottom - top, kBandRows - m_shmRow);
      const ScreenRect band{r.left, top, r.right, top + rows};
      Scale(screen, band, k, m_shmPixels + static_cast<std::size_t>(m_shmRow) * k * stride, stride);
      xcb_shm_put_image(c, m_window, m_gc, static_cast<std::uint16_t>(kScreenWidth * k),
                        static_cast<std::uint16_t>(kBandRows * k), 0,
                        static_cast<std::uint16_t>(m_shmRow * k), static_cast<std::uint16_t>(width),
                        static_cast<std::uint16_t>(rows * k),
                        static_cast<std::int16_t>(m_placement.left + r.left * k),
                        static_cast<std::int16_t>(m_placement.top + top * k), 24,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, 0, m_shmSeg, 0);
      m_shmRow += rows;
      top += rows;
    }
    return;
  }
  // Whole device rows per request, as many as the server's request size allows.
  const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * k * 4;
  const int rowsPerPut = std::clamp(static_cast<int>((maxBytes - 64) / rowBytes), 1, kBandRows);
  for (int top = r.top; top < r.bottom; top += rowsPerPut) {
    const ScreenRect band{r.left, top, r.right, std::min(r.bottom, top + rowsPerPut)};
    const int height = (band.bottom - band.top) * k;
    m_rows.resize(static_cast<std::size_t>(width) * height);
    Scale(screen, band, k, m_rows.data(), static_cast<std::size_t>(width));
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(height),
                  static_cast<std::int16_t>(m_placement.left + band.left * k),
                  static_cast<std::int16_t>(m_placement.top + band.top * k), 0, 24,
                  static_cast<std::uint32_t>(m_rows.size() * 4),
                  reinterpret_cast<const std::uint8_t*>(m_rows.data()));
  }
}

void Presenter::Show(std::span<const std::uint32_t> screen, std::span<const ScreenRect> rects,
                     bool border) {
  if (border) FillBorder();
  bool any = false;
  for (const ScreenRect& dirty : rects) {
    const ScreenRect r = Clip(dirty);
    if (r.right <= r.left || r.bottom <= r.top) continue;
    PutRect(screen, r);
    any = true;
  }
  if (!any && !border) return;
  if (m_shmSeg != 0)
    Sync();
  else
    m_conn.Flush();
}

void Presenter::Sync() {
  // The server reads the shared image while it executes a put; its answer to a later request
  // means it is done, so the image may be written again.
  xcb_connection_t* c = m_conn.Get();
  XcbPtr<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  if (!reply) m_conn.Lost();
  m_shmRow = 0;
}

}  // namespace platform::x11
