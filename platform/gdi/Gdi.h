// The drawing API: device contexts, drawing objects (bitmaps, brushes, pens, fonts as data),
// fills, frames, edges, lines and blits. Text drawing and measuring live in platform/text.
#pragma once

#include "win/WinDefs.h"
#include "win/WinTypes.h"

// Constants of the drawing API beyond the shared ones in win/WinDefs.h.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Region kinds returned by GetClipBox, IntersectClipRect and ExcludeClipRect; 0 is an error.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// Pen styles. Dashed and dotted pens draw solid here.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;
// More raster operations for BitBlt and StretchBlt.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
// More DrawEdge flags: fill the middle with the face colour, draw flat or one-colour borders.
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
// DrawIconEx: the mask, the colour image, or both (the icon as it is meant to look).
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = DI_MASK | DI_IMAGE;

// Device contexts. A memory DC draws into the bitmap selected into it.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);
int GetDeviceCaps(HDC hdc, int index);  // LOGPIXELSX/Y: 96

// Drawing objects. Every object made here counts as live until DeleteObject; stock objects
// never do and deleting one does nothing.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ obj);
// BITMAP for a bitmap (bmBitsPixel the source depth, bmWidthBytes padded to 2, bmBits null),
// LOGFONT for a font; 0 for other objects. A null `out` asks for the size.
int GetObject(HGDIOBJ obj, int size, void* out);
DWORD GetObjectType(HGDIOBJ obj);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
// Every surface here is 32-bit colour, so a compatible bitmap is too (black, at most 16384 on a
// side; null for a size below 1), whatever the DC holds.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// Device bits: rows padded to 2 bytes, top row first; 1 (set bit white), 16 (5-5-5), 24 and 32
// bits (blue, green, red). 4 and 8 bits only without bits (no device palette).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
BOOL DestroyIcon(HICON icon);
BOOL GetIconInfo(HICON icon, ICONINFO* info);  // copies: the caller deletes both bitmaps

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// Drawing. Coordinates are logical; everything is clipped to the DC's clip box. Rectangles are
// right and bottom exclusive. FillRect and FrameRect take brush handles only (0 otherwise); the
// window layer turns a (COLOR_* + 1) class brush into a system colour brush itself.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL LineTo(HDC hdc, int x, int y);
// The pen's outline lies inside the rectangle; with the null pen the fill is one pixel
// narrower and shorter, as on the device.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);  // smoothed edge
BOOL Polygon(HDC hdc, const POINT* points, int count);            // even-odd fill
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// A width or height of 0 is the icon's own; the flicker brush, when given, fills the
// rectangle first.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                UINT flags);
