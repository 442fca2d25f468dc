// The checks of the display before the window opens, and the window with its fixed properties.
#include "backend/x11/WindowSetup.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "backend/WindowFit.h"
#include "win/Screen.h"

namespace platform::x11 {
namespace {

// Three steps toward a window that Presenter can draw in: DrawableVisual decides whether the
// server takes our pixel words as they are, UsableArea gives the size available to a window, and
// CreateWindow makes the window at a whole factor. CreateWindow relies on the visual and depth
// DrawableVisual checked, since it uses the root's visual and copies the parent's depth. It only
// queues requests: it neither maps the window nor flushes the connection.
constexpr std::uint32_t kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS |
    XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE;

}  // namespace

bool DrawableVisual(xcb_connection_t* c, const xcb_screen_t& screen) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const std::uint16_t probe = 1;
  // The low byte of 1 comes first only on a little-endian host. The server's image order must
  // match ours because pixels are sent as host 32-bit words, never swapped.
  const bool littleEndian = *reinterpret_cast<const std::uint8_t*>(&probe) == 1;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
  if (screen.root_depth != 24) return false;
  bool bpp32 = false;
  // Depth 24 may also be stored in 3 bytes a pixel; Presenter counts 4 for each, so only 32 bits
  // will do.
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem != 0; xcb_format_next(&it))
    if (it.data->depth == 24) bpp32 = it.data->bits_per_pixel == 32;
  if (!bpp32) return false;
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem != 0; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen.root_visual) continue;
      // The masks fix a pixel as 0x00RRGGBB: 0xFF0000 is pure red.
      return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
             v.data->green_mask == 0x00FF00 && v.data->blue_mask == 0x0000FF;
    }
  }
  return false;
}

PixelSize UsableArea(Connection& conn) {
  const xcb_screen_t& screen = conn.Screen();
  if (conn.Atom().netWorkarea != 0) {
    auto reply = conn.Property(screen.root, conn.Atom().netWorkarea, XCB_ATOM_CARDINAL, 4);
    // Four 32-bit values (x, y, width, height) make 16 bytes; a shorter property would have
    // area[3] read past its end.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 16) {
      const auto* area = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
      // Another client wrote it: a work area beyond the screen is the screen.
      if (area[2] > 0 && area[3] > 0)
        return PixelSize{
            // Clamped while still unsigned: 0xFFFFFFFF on a 1920-pixel-wide screen gives 1920,
            // where converting first would give -1.
            static_cast<int>(std::min<std::uint32_t>(area[2], screen.width_in_pixels)),
            static_cast<int>(std::min<std::uint32_t>(area[3], screen.height_in_pixels))};
    }
  }
  return PixelSize{screen.width_in_pixels, screen.height_in_pixels};
}

xcb_window_t CreateWindow(Connection& conn, int scale) {
  xcb_connection_t* c = conn.Get();
  const Atoms& a = conn.Atom();
  const xcb_screen_t& screen = conn.Screen();
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  const xcb_window_t window = xcb_generate_id(c);
  // The server reads these in ascending order of mask bit, so the background pixel must precede
  // the event mask.
  const std::uint32_t values[] = {kBorderColour, kEventMask};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.root, 0, 0,
                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);

  // With WM_DELETE_WINDOW listed, closing the window arrives as a client message instead of the
  // window manager cutting the connection.
  const xcb_atom_t protocols[] = {a.wmDeleteWindow, a.netWmPing};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a.wmProtocols, XCB_ATOM_ATOM, 32, 2,
                      protocols);
  static constexpr char kClass[] = "norvale\0norvale";  // instance and class, each ended by NUL
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      sizeof kClass, kClass);
  const auto pid = static_cast<std::uint32_t>(::getpid());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, a.netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
  // Zeroed and filled to one byte less than its size, so strlen finds a NUL even when the name is
  // truncated.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0)
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host)), host);
  // Placed by us (centred on the screen by the rule every back end follows), never smaller than
  // the screen at factor 1.
  SizeHints hints;
  hints.flags = SizeHints::kProgramPosition | SizeHints::kMinSize;
  const WindowPosition at =
      PlaceWindow({screen.width_in_pixels, screen.height_in_pixels}, {width, height});
  hints.x = at.x;
  hints.y = at.y;
  hints.minWidth = kScreenWidth;
  hints.minHeight = kScreenHeight;
  // The length counts 32-bit items, not bytes, hence the division by 4.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                      XCB_ATOM_WM_SIZE_HINTS, 32, sizeof hints / 4, &hints);
  const std::int32_t position[] = {hints.x, hints.y};
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
  return window;
}

}  // namespace platform::x11
