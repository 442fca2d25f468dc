// Presenting: the changed rectangles into the server's copy of the screen (PutImage, or MIT-SHM
// pieces of the scaled copy),
// then the frame's changed area into the window in one request (a RENDER composite that scales,
// or a plain copy of a scaled copy), and a round trip so each frame is on the server when Show
// returns and the shared image may be written again.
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

bool Empty(const ScreenRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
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

// Without RENDER the scaled pixels go in pieces of at most this size, whatever the factor (the
// shared image is one piece).
constexpr std::size_t kPieceBytes = 256 * 1024;

// RENDER's 16.16 fixed point.
xcb_render_fixed_t Fixed(double value) {
  return static_cast<xcb_render_fixed_t>(value * 65536.0);
}

}  // namespace

Presenter::Presenter(Connection& connection, xcb_window_t window, bool sharedMemory, bool useRender)
    : m_conn(connection), m_window(window), m_gc(xcb_generate_id(connection.Get())) {
  xcb_connection_t* c = m_conn.Get();
  // Both extensions are asked about at once: one round trip for the two answers.
  if (useRender) xcb_prefetch_extension_data(c, &xcb_render_id);
  if (sharedMemory) xcb_prefetch_extension_data(c, &xcb_shm_id);
  xcb_prefetch_maximum_request_length(c);
  const std::uint32_t values[] = {kBorderColour, 0};
  xcb_create_gc(c, m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  if (useRender) StartRender();
  // Shared memory serves only the scaled copy: the screen at factor 1 goes straight from the
  // caller's buffer into a PutImage, which costs no memory of ours (a shared image would be a
  // second copy of the screen) and, at 300 KB, no more time.
  if (sharedMemory && m_sourcePicture == 0) {
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    m_shmWanted = shm != nullptr && shm->present != 0;
    if (m_shmWanted) AttachSharedMemory();
  }
}

Presenter::~Presenter() {
  xcb_connection_t* c = m_conn.Get();
  ReleaseSharedMemory();
  if (m_sourcePicture != 0) xcb_render_free_picture(c, m_sourcePicture);
  if (m_windowPicture != 0) xcb_render_free_picture(c, m_windowPicture);
  if (m_copy != 0) xcb_free_pixmap(c, m_copy);
  xcb_free_gc(c, m_gc);
}

void Presenter::StartRender() {
  xcb_connection_t* c = m_conn.Get();
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_render_id);
  if (ext == nullptr || ext->present == 0) return;
  // Transforms and filters came with RENDER 0.6.
  const auto versionCookie = xcb_render_query_version(c, 0, 11);
  const auto formatsCookie = xcb_render_query_pict_formats(c);
  XcbPtr<xcb_render_query_version_reply_t> version(
      xcb_render_query_version_reply(c, versionCookie, nullptr));
  XcbPtr<xcb_render_query_pict_formats_reply_t> formats(
      xcb_render_query_pict_formats_reply(c, formatsCookie, nullptr));
  if (!version || !formats) return;
  if (version->major_version == 0 && version->minor_version < 6) return;
  // The window's visual's format serves the copy too: both are 24 bits deep.
  xcb_render_pictformat_t format = 0;
  const xcb_visualid_t visual = m_conn.Screen().root_visual;
  for (auto s = xcb_render_query_pict_formats_screens_iterator(formats.get()); s.rem != 0;
       xcb_render_pictscreen_next(&s)) {
    for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem != 0;
         xcb_render_pictdepth_next(&d)) {
      for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem != 0;
           xcb_render_pictvisual_next(&v)) {
        if (v.data->visual == visual) format = v.data->format;
      }
    }
  }
  if (format == 0) return;
  m_copy = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, m_copy, m_window, kScreenWidth, kScreenHeight);
  m_copyScale = 1;
  m_sourcePicture = xcb_generate_id(c);
  xcb_render_create_picture(c, m_sourcePicture, m_copy, format, 0, nullptr);
  m_windowPicture = xcb_generate_id(c);
  xcb_render_create_picture(c, m_windowPicture, m_window, format, 0, nullptr);
  // Each window pixel takes the one screen pixel under its centre, as the device's pixels are
  // enlarged: never a blend of neighbours.
  static constexpr char kNearest[] = "nearest";
  xcb_render_set_picture_filter(c, m_sourcePicture, sizeof kNearest - 1, kNearest, 0, nullptr);
}

bool Presenter::Resize(PixelSize window) {
  m_windowSize = window;
  const ScreenPlacement placement = PlaceScreen(window);
  const bool changed = placement.scale != m_placement.scale || placement.left != m_placement.left ||
                       placement.top != m_placement.top;
  m_placement = placement;
  if (m_scaledFor != placement.scale) {
    m_scaledFor = placement.scale;
    if (m_sourcePicture != 0) {
      // The composite reads the screen through the inverse of the enlargement.
      const xcb_render_fixed_t inverse = Fixed(1.0 / placement.scale);
      const xcb_render_transform_t transform{inverse, 0, 0, 0, inverse, 0, 0, 0, Fixed(1.0)};
      xcb_render_set_picture_transform(m_conn.Get(), m_sourcePicture, transform);
    } else {
      MakeScaledCopy();
    }
  }
  return changed;
}

void Presenter::MakeScaledCopy() {
  xcb_connection_t* c = m_conn.Get();
  if (m_copy != 0) xcb_free_pixmap(c, m_copy);
  const int k = m_placement.scale;
  m_copy = xcb_generate_id(c);
  xcb_create_pixmap(c, 24, m_copy, m_window, static_cast<std::uint16_t>(kScreenWidth * k),
                    static_cast<std::uint16_t>(kScreenHeight * k));
  m_copyScale = k;
}

void Presenter::AttachSharedMemory() {
  const int id = ::shmget(IPC_PRIVATE, kPieceBytes, IPC_CREAT | 0600);
  if (id < 0) {
    m_shmWanted = false;
    return;
  }
  void* address = ::shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    ::shmctl(id, IPC_RMID, nullptr);
    m_shmWanted = false;
    return;
  }
  xcb_connection_t* c = m_conn.Get();
  const std::uint32_t seg = xcb_generate_id(c);
  // Checked: a server on another machine has no access to our memory and refuses the segment,
  // and then every frame goes by PutImage.
  XcbPtr<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<std::uint32_t>(id), 0)));
  // Attached (or refused) on both sides: the segment goes away with its last user.
  ::shmctl(id, IPC_RMID, nullptr);
  if (error) {
    ::shmdt(address);
    m_shmWanted = false;
    m_conn.CheckAlive();
    return;
  }
  m_shmSeg = seg;
  m_shmPixels = static_cast<std::uint32_t*>(address);
}

void Presenter::ReleaseSharedMemory() {
  if (m_shmSeg == 0) return;
  xcb_shm_detach(m_conn.Get(), m_shmSeg);
  ::shmdt(m_shmPixels);
  m_shmSeg = 0;
  m_shmPixels = nullptr;
}

void Presenter::FillBorder() {
  const ScreenPlacement& p = m_placement;
  const int w = m_windowSize.width;
  const int h = m_windowSize.height;
  xcb_rectangle_t boxes[4];
  std::uint32_t count = 0;
  auto box = [&](int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    boxes[count++] =
        xcb_rectangle_t{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                        static_cast<std::uint16_t>(x1 - x0), static_cast<std::uint16_t>(y1 - y0)};
  };
  box(0, 0, w, p.top);                   // above
  box(0, p.Bottom(), w, h);              // below
  box(0, p.top, p.left, p.Bottom());     // left
  box(p.Right(), p.top, w, p.Bottom());  // right
  if (count > 0) xcb_poly_fill_rectangle(m_conn.Get(), m_window, m_gc, count, boxes);
}

void Presenter::Upload(std::span<const std::uint32_t> screen, const ScreenRect& r) {
  if (m_sourcePicture == 0) {
    UploadScaled(screen, r);
    return;
  }
  // Whole screen rows straight from the caller's buffer (no copy on our side), as many per
  // request as the server takes. The byte above the 24 bits of colour is ignored by the copy's
  // format.
  xcb_connection_t* c = m_conn.Get();
  const std::size_t maxBytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4;
  const std::size_t rowBytes = static_cast<std::size_t>(kScreenWidth) * 4;
  const int rowsPerPut = std::max(static_cast<int>((maxBytes - 64) / rowBytes), 1);
  for (int top = r.top; top < r.bottom; top += rowsPerPut) {
    const int rows = std::min(rowsPerPut, r.bottom - top);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_copy, m_gc, kScreenWidth,
                  static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, 24,
                  static_cast<std::uint32_t>(rows * rowBytes),
                  reinterpret_cast<const std::uint8_t*>(
                      screen.data() + static_cast<std::size_t>(top) * kScreenWidth));
  }
}

void Presenter::UploadScaled(std::span<const std::uint32_t> screen, const ScreenRect& r) {
  xcb_connection_t* c = m_conn.Get();
  const int k = m_copyScale;
  const int width = (r.right - r.left) * k;
  const std::size_t maxBytes =
      std::min(static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64, kPieceBytes);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * k * 4;
  const int rowsPerPut = std::max(static_cast<int>(maxBytes / rowBytes), 1);
  for (int top = r.top; top < r.bottom; top += rowsPerPut) {
    const ScreenRect band{r.left, top, r.right, std::min(r.bottom, top + rowsPerPut)};
    const int height = (band.bottom - band.top) * k;
    const auto x = static_cast<std::int16_t>(band.left * k);
    const auto y = static_cast<std::int16_t>(band.top * k);
    if (m_shmSeg != 0 && static_cast<std::size_t>(width) * height * 4 <= kPieceBytes) {
      // The piece before must have been read before this one is written over it.
      if (m_shmBusy) Sync();
      Scale(screen, band, k, m_shmPixels, static_cast<std::size_t>(width));
      xcb_shm_put_image(c, m_copy, m_gc, static_cast<std::uint16_t>(width),
                        static_cast<std::uint16_t>(height), 0, 0, static_cast<std::uint16_t>(width),
                        static_cast<std::uint16_t>(height), x, y, 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                        m_shmSeg, 0);
      m_shmBusy = true;
      continue;
    }
    m_rows.resize(static_cast<std::size_t>(width) * height);
    Scale(screen, band, k, m_rows.data(), static_cast<std::size_t>(width));
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_copy, m_gc, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(height), x, y, 0, 24,
                  static_cast<std::uint32_t>(m_rows.size() * 4),
                  reinterpret_cast<const std::uint8_t*>(m_rows.data()));
  }
}

void Presenter::CopyToWindow(const ScreenRect& r) {
  const int k = m_placement.scale;
  const auto x = static_cast<std::int16_t>(r.left * k);
  const auto y = static_cast<std::int16_t>(r.top * k);
  const auto width = static_cast<std::uint16_t>((r.right - r.left) * k);
  const auto height = static_cast<std::uint16_t>((r.bottom - r.top) * k);
  const auto toX = static_cast<std::int16_t>(m_placement.left + r.left * k);
  const auto toY = static_cast<std::int16_t>(m_placement.top + r.top * k);
  if (m_sourcePicture != 0) {
    xcb_render_composite(m_conn.Get(), XCB_RENDER_PICT_OP_SRC, m_sourcePicture,
                         XCB_RENDER_PICTURE_NONE, m_windowPicture, x, y, 0, 0, toX, toY, width,
                         height);
  } else {
    xcb_copy_area(m_conn.Get(), m_copy, m_window, m_gc, x, y, toX, toY, width, height);
  }
}

void Presenter::Show(std::span<const std::uint32_t> screen, std::span<const ScreenRect> rects,
                     bool border) {
  // Every changed rectangle goes into the copy first; the window then takes their bounding box
  // in one request, which no other client's request can come between.
  ScreenRect all{kScreenWidth, kScreenHeight, 0, 0};
  for (const ScreenRect& dirty : rects) {
    const ScreenRect r = Clip(dirty);
    if (Empty(r)) continue;
    Upload(screen, r);
    all = ScreenRect{std::min(all.left, r.left), std::min(all.top, r.top),
                     std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
  }
  if (Empty(all) && !border) return;
  // The border has the window's own background colour, so filling it first shows nothing new.
  if (border) FillBorder();
  if (!Empty(all)) CopyToWindow(all);
  Sync();
}

void Presenter::Sync() {
  // The server's answer to a later request means it has executed the frame's: it is on the
  // window (what the program shows next cannot be seen before it), and the shared image has
  // been read and may be written again.
  xcb_connection_t* c = m_conn.Get();
  XcbPtr<xcb_get_input_focus_reply_t> reply(
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  if (!reply) m_conn.Lost();
  m_shmBusy = false;
}

}  // namespace platform::x11
