// Drawing the message box icons from discs, polygons and one bold glyph.
#include "dialog/MessageBoxIcon.h"

#include <array>
#include <initializer_list>

#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "text/Text.h"

namespace platform::dialog {

namespace {

// The icon bits of the type pick one picture, which is built in layers: the background shape
// first, then the mark over it. Coordinates are offsets within a 32 x 32 square, moved by the
// caller's left and top. Colours come from Paint objects whose lifetime brackets the shapes they
// colour, so the DC has its earlier brush and pen back when a picture is done.
constexpr COLORREF kRed = RGB(204, 0, 0);
constexpr COLORREF kBlue = RGB(0, 64, 192);
constexpr COLORREF kYellow = RGB(255, 204, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kSolidPen = 0;

// Brush and pen of one colour selected for the length of one shape.
class Paint {
public:
  Paint(HDC hdc, COLORREF fill, COLORREF outline)
      : m_hdc(hdc), m_brush(CreateSolidBrush(fill)), m_pen(CreatePen(kSolidPen, 1, outline)) {
    m_oldBrush = SelectObject(hdc, m_brush);
    m_oldPen = SelectObject(hdc, m_pen);
  }
  ~Paint() {
    // The old objects go back first, because a brush or pen must not be deleted while a DC still
    // has it selected.
    SelectObject(m_hdc, m_oldBrush);
    SelectObject(m_hdc, m_oldPen);
    DeleteObject(m_brush);
    DeleteObject(m_pen);
  }
  // A copy would restore and delete the same handles a second time.
  Paint(const Paint&) = delete;
  Paint& operator=(const Paint&) = delete;

private:
  HDC m_hdc;
  HBRUSH m_brush;
  HPEN m_pen;
  HGDIOBJ m_oldBrush = nullptr;
  HGDIOBJ m_oldPen = nullptr;
};

void Shape(HDC hdc, int left, int top, std::initializer_list<POINT> points) {
  // A shape may have at most 8 points, the size of this array; Polygon joins the last point to the
  // first.
  std::array<POINT, 8> placed{};
  int count = 0;
  for (const POINT& p : points) placed[static_cast<std::size_t>(count++)] = {left + p.x, top + p.y};
  Polygon(hdc, placed.data(), count);
}

void Disc(HDC hdc, int left, int top, COLORREF color) {
  Paint paint(hdc, color, color);
  Ellipse(hdc, left, top, left + 32, top + 32);
}

void Error(HDC hdc, int left, int top) {
  Disc(hdc, left, top, kRed);
  Paint white(hdc, kWhite, kWhite);
  // The bar from upper left to lower right; the next one is its mirror image about x = 16, so (8,
  // 11) becomes (24, 11).
  Shape(hdc, left, top, {{8, 11}, {11, 8}, {24, 21}, {21, 24}});
  Shape(hdc, left, top, {{21, 8}, {24, 11}, {11, 24}, {8, 21}});
}

void Information(HDC hdc, int left, int top) {
  Disc(hdc, left, top, kBlue);
  Paint white(hdc, kWhite, kWhite);
  Ellipse(hdc, left + 13, top + 5, left + 19, top + 11);
  Rectangle(hdc, left + 13, top + 13, left + 19, top + 27);
}

void Exclamation(HDC hdc, int left, int top) {
  {
    // The block ends the yellow Paint, restoring the DC before the black one selects its own
    // objects.
    Paint yellow(hdc, kYellow, kBlack);
    Shape(hdc, left, top, {{16, 1}, {31, 29}, {1, 29}});
  }
  Paint black(hdc, kBlack, kBlack);
  Shape(hdc, left, top, {{14, 9}, {18, 9}, {17, 20}, {15, 20}});
  Rectangle(hdc, left + 14, top + 22, left + 18, top + 26);
}

void Question(HDC hdc, int left, int top) {
  Disc(hdc, left, top, kBlue);
  LOGFONT lf = gdi::SystemFontData();
  lf.lfHeight = -22;
  lf.lfWeight = FW_BOLD;
  HFONT font = CreateFontIndirect(&lf);
  // Without a font, old stays null and the glyph is drawn in whatever font the DC already has.
  HGDIOBJ old = font ? SelectObject(hdc, font) : nullptr;
  const COLORREF oldColor = SetTextColor(hdc, kWhite);
  const int oldMode = SetBkMode(hdc, TRANSPARENT);
  RECT square{left, top, left + 32, top + 32};
  // DT_VCENTER takes effect only together with DT_SINGLELINE.
  DrawText(hdc, u"?", 1, &square, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(hdc, oldMode);
  SetTextColor(hdc, oldColor);
  // The font has to leave the DC before it is deleted.
  if (old) SelectObject(hdc, old);
  if (font) DeleteObject(font);
}

}  // namespace

bool DrawMessageBoxIcon(HDC hdc, int left, int top, UINT type) {
  // The mask drops the button bits, so MB_OKCANCEL | MB_ICONQUESTION still selects the question
  // mark.
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      Error(hdc, left, top);
      return true;
    case MB_ICONINFORMATION:
      Information(hdc, left, top);
      return true;
    case MB_ICONEXCLAMATION:
      Exclamation(hdc, left, top);
      return true;
    case MB_ICONQUESTION:
      Question(hdc, left, top);
      return true;
    default:
      return false;
  }
}

}  // namespace platform::dialog
