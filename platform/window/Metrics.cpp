// The device's metrics and colours, and one permanent brush per system colour.
#include <array>

#include "gdi/GdiInternal.h"
#include "window/Geometry.h"
#include "window/Window.h"

namespace {

constexpr int kColorCount = 32;

// Colours of the device's classic look; indices without a colour of their own read as the
// 3D face.
COLORREF SysColor(int index) {
  switch (index) {
    case COLOR_3DFACE:
      return RGB(192, 192, 192);
    case COLOR_3DSHADOW:
      return RGB(128, 128, 128);
    case COLOR_3DHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_3DLIGHT:
      return RGB(223, 223, 223);
    case COLOR_3DDKSHADOW:
      return RGB(0, 0, 0);
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
    case COLOR_WINDOW:
    case COLOR_STATIC:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_STATICTEXT:
    case COLOR_WINDOWFRAME:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_ACTIVECAPTION:
    case COLOR_ACTIVEBORDER:
      return RGB(0, 0, 153);
    case COLOR_CAPTIONTEXT:
      return RGB(255, 255, 255);
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    case COLOR_BACKGROUND:
      return RGB(255, 255, 255);
    default:
      return RGB(192, 192, 192);
  }
}

}  // namespace

int GetSystemMetrics(int index) {
  using namespace platform::window;
  switch (index) {
    case SM_CXSCREEN:
      return platform::kScreenWidth;
    case SM_CYSCREEN:
      return platform::kScreenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return kScrollBar;
    case SM_CYCAPTION:
      return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return kBorder;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return kEdge;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    default:
      return 0;
  }
}

DWORD GetSysColor(int index) {
  return SysColor(index);
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kColorCount) return nullptr;
  // Made once for the life of the process; they are permanent, so no count of live objects
  // ever sees them and nobody can delete them.
  static std::array<HBRUSH, kColorCount> brushes{};
  HBRUSH& brush = brushes[static_cast<std::size_t>(index)];
  if (!brush) brush = platform::gdi::CreatePermanentBrush(SysColor(index));
  return brush;
}

void MessageBeep(UINT /*type*/) {}
