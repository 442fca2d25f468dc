// The DC functions of the API (creation, selection, SaveDC, origin, clipping, attributes) and the
// accessors that the text and window layers draw through.
#include "gdi/DeviceContext.h"
#include "gdi/Gdi.h"
#include "gdi/GdiInternal.h"
#include "gdi/Objects.h"
#include "win/HandleTable.h"

using namespace platform;
using namespace platform::gdi;

namespace {

// Nearly every function here resolves its HDC through FindDc, then reads or edits the DcState
// behind it, and reports a bad handle by a neutral or failing result. Selection stores handles
// rather than objects, so a deleted object is noticed only when its handle is next looked up.
// Bitmaps go through SelectBitmap, which marks the DC that holds them. The clip is kept in surface
// coordinates, while the clipping calls take logical ones and shift them by the effective origin.
// SaveDC copies the whole state and RestoreDC brings a copy back.
DcState DefaultState() {
  DcState state;
  state.brush = FromHandle(GetStockObject(WHITE_BRUSH));
  state.pen = FromHandle(GetStockObject(BLACK_PEN));
  state.font = FromHandle(GetStockObject(SYSTEM_FONT));
  return state;
}

// Replaces one handle in the DC's state and hands back the one it replaced.
HGDIOBJ Swap(std::uintptr_t& slot, std::uintptr_t next) {
  const std::uintptr_t previous = slot;
  slot = next;
  return ToHandle<HGDIOBJ>(previous);
}

}  // namespace

namespace platform::gdi {

// The clip is in surface coordinates and is not shifted by the origin. The DC keeps the bare
// surface pointer, so the surface must outlive it.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip) {
  if (!surface) return nullptr;
  DeviceContext dc;
  dc.surface = surface;
  dc.baseOrigin = origin;
  dc.state = DefaultState();
  const RECT bounds = Intersect(clip, RECT{0, 0, surface->width, surface->height});
  // An empty intersection leaves the region without rectangles: the DC is still created, but
  // nothing drawn through it is visible.
  if (!IsEmpty(bounds)) dc.state.clip.push_back(bounds);
  return AddDc(std::move(dc));
}

Surface* TargetOf(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? TargetSurface(*dc) : nullptr;
}

POINT OriginOf(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? EffectiveOrigin(*dc) : POINT{0, 0};
}

// The bounding box in surface coordinates, unlike GetClipBox, which answers in logical ones.
// Excluded holes are lost here; VisibleRectsOf keeps them.
RECT ClipOf(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? BoundsOf(VisibleRegion(*dc)) : RECT{0, 0, 0, 0};
}

std::vector<RECT> VisibleRectsOf(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? VisibleRegion(*dc) : std::vector<RECT>{};
}

LOGFONT FontOf(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  const FontObject* font = dc ? FindAs<FontObject>(dc->state.font) : nullptr;
  // A bad DC or a deleted font falls back to the system font, whereas GetFontData reports failure.
  return font ? font->logFont : SystemFontData();
}

bool GetFontData(HFONT font, LOGFONT* out) {
  const FontObject* object = FindAs<FontObject>(FromHandle(font));
  if (!object || !out) return false;
  *out = object->logFont;
  return true;
}

int LiveDcCount() {
  return CountLiveDcs();
}

}  // namespace platform::gdi

HDC CreateCompatibleDC(HDC) {
  DeviceContext dc;
  dc.memory = true;
  dc.state = DefaultState();
  // A memory DC's clip starts unbounded; the selected bitmap's bounds apply on use, so that
  // selecting another bitmap needs no clip reset.
  dc.state.clip.push_back({-kCoordLimit, -kCoordLimit, kCoordLimit, kCoordLimit});
  const HDC handle = AddDc(std::move(dc));
  // The DC has to be in the table first, because selection needs its handle. The stock bitmap is
  // shared and carries no owner mark, so many DCs can hold it at once.
  SelectBitmap(FromHandle(handle), *FindDc(handle), StockBitmap());
  return handle;
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  // The selected bitmap belongs to the caller and stays alive; it is only released.
  if (BitmapObject* bitmap = FindAs<BitmapObject>(dc->state.bitmap)) {
    // Clearing the mark lets another DC select the bitmap; left set, it would make SelectBitmap
    // refuse.
    if (bitmap->selectedInto == FromHandle(hdc)) bitmap->selectedInto = 0;
  }
  return RemoveDc(hdc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  DeviceContext* dc = FindDc(hdc);
  GdiObject* object = FindObject(FromHandle(obj));
  if (!dc || !object) return nullptr;
  const std::uintptr_t handle = FromHandle(obj);
  if (std::holds_alternative<BrushObject>(object->data)) return Swap(dc->state.brush, handle);
  if (std::holds_alternative<PenObject>(object->data)) return Swap(dc->state.pen, handle);
  if (std::holds_alternative<FontObject>(object->data)) return Swap(dc->state.font, handle);
  if (std::holds_alternative<BitmapObject>(object->data) && dc->memory) {
    // Read before the call, since SelectBitmap overwrites the slot. On refusal the old bitmap
    // stays selected.
    const std::uintptr_t previous = dc->state.bitmap;
    if (!SelectBitmap(FromHandle(hdc), *dc, handle)) return nullptr;
    return ToHandle<HGDIOBJ>(previous);
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType) {
  const DeviceContext* dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (objectType) {
    case OBJ_BRUSH:
      return ToHandle<HGDIOBJ>(dc->state.brush);
    case OBJ_PEN:
      return ToHandle<HGDIOBJ>(dc->state.pen);
    case OBJ_FONT:
      return ToHandle<HGDIOBJ>(dc->state.font);
    case OBJ_BITMAP:
      return dc->memory ? ToHandle<HGDIOBJ>(dc->state.bitmap) : nullptr;
    default:
      return nullptr;
  }
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  // The depth after the push serves as the 1-based level that RestoreDC accepts.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  // Negative values count back from the newest save: with three saved states, -1 gives level 3 and
  // -3 gives level 1. Zero stays 0 and is rejected below.
  const int level = saved < 0 ? depth + saved + 1 : saved;
  if (level < 1 || level > depth) return FALSE;
  const std::uintptr_t current = dc->state.bitmap;
  DcState restored = std::move(dc->saved[static_cast<std::size_t>(level - 1)]);
  // Drops the restored level and all newer ones, so restoring level 1 of 3 empties the stack.
  dc->saved.resize(static_cast<std::size_t>(level - 1));
  const std::uintptr_t wanted = restored.bitmap;
  dc->state = std::move(restored);
  if (dc->memory) {
    // Go through selection so that the bitmaps' ownership marks stay right; a bitmap deleted
    // since the save gives way to the stock one.
    dc->state.bitmap = current;
    // SelectBitmap releases whatever bitmap the state names, which is why the current one was put
    // back first. It also refuses a bitmap that another DC has selected since the save, and the
    // stock bitmap then takes its place.
    if (wanted != current && !SelectBitmap(FromHandle(hdc), *dc, wanted)) {
      SelectBitmap(FromHandle(hdc), *dc, StockBitmap());
    }
  }
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.viewportOrg;
  dc->state.viewportOrg = {x, y};
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return 0;
  const POINT origin = EffectiveOrigin(*dc);
  // The rectangle is fixed in surface coordinates here, so a later SetViewportOrgEx does not move
  // the clip. Intersecting can only shrink it; RestoreDC brings back a wider one saved earlier.
  dc->state.clip = IntersectRegion(dc->state.clip,
                                   ClampedOffset({left, top, right, bottom}, origin.x, origin.y));
  // Judged on the visible region, because a memory DC's stored clip may reach far beyond its
  // bitmap.
  return KindOf(VisibleRegion(*dc));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return 0;
  const POINT origin = EffectiveOrigin(*dc);
  dc->state.clip =
      SubtractRect(dc->state.clip, ClampedOffset({left, top, right, bottom}, origin.x, origin.y));
  return KindOf(VisibleRegion(*dc));
}

// Moves the visible bounds back to logical coordinates: with origin (10, 10), surface bounds {10,
// 10, 50, 50} are returned as {0, 0, 40, 40}.
int GetClipBox(HDC hdc, RECT* rect) {
  const DeviceContext* dc = FindDc(hdc);
  if (!dc || !rect) return 0;
  const Region visible = VisibleRegion(*dc);
  const POINT origin = EffectiveOrigin(*dc);
  *rect =
      visible.empty() ? RECT{0, 0, 0, 0} : ClampedOffset(BoundsOf(visible), -origin.x, -origin.y);
  return KindOf(visible);
}

// The DC is ignored, so even a null handle gets 96 dots per inch.
int GetDeviceCaps(HDC, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    default:
      return 0;
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->state.textColor;
  // Dropping the top byte keeps a stored colour distinct from CLR_INVALID, which the getters
  // return for a bad DC.
  dc->state.textColor = color & 0x00FFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->state.bkColor;
  dc->state.bkColor = color & 0x00FFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = FindDc(hdc);
  // Neither mode is 0, so a 0 result can only mean failure.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->state.bkMode;
  dc->state.bkMode = mode;
  return previous;
}

int GetBkMode(HDC hdc) {
  const DeviceContext* dc = FindDc(hdc);
  return dc ? dc->state.bkMode : 0;
}
