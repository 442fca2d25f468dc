// Owning wrappers of drawing objects: CGdiObject and its CBitmap and CFont. A wrapper deletes the
// handle it holds when it goes out of scope, unless the handle has been detached.
#pragma once

#include "win/WinTypes.h"

class CDC;

class CGdiObject {
public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject();

  HGDIOBJ m_hObject = nullptr;

  // Holds `object`, deleting a different handle held before; a null handle is refused (FALSE)
  // and the wrapper keeps what it had.
  BOOL Attach(HGDIOBJ object);
  // Gives the handle up without deleting it.
  HGDIOBJ Detach();
  // Deletes the held handle and empties the wrapper; nothing when empty.
  BOOL DeleteObject();
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
};

class CBitmap : public CGdiObject {
public:
  // Loads a bitmap of the program's own resources; FALSE when there is none.
  BOOL LoadBitmap(UINT resourceId);
  // The wrapper stands for its handle wherever the API takes one, as the program expects.
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CFont : public CGdiObject {
public:
  BOOL CreateFontIndirect(const LOGFONT* lf);
  // A font of `pointSize` tenths of a point: the LOGFONT is zero but for the face, the default
  // character set and the height -(LOGPIXELSY * pointSize / 720) of the screen (or of the DC).
  BOOL CreatePointFont(int pointSize, LPCTSTR faceName, CDC* dc = nullptr);
  // The wrapper stands for its handle wherever the API takes one, as the program expects.
  // NOLINTNEXTLINE(google-explicit-constructor)
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
