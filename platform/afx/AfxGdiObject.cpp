// CGdiObject, CBitmap, CFont: the handle is the wrapper's until it is detached or deleted.
#include "afx/AfxGdiObject.h"

#include <algorithm>

#include "afx/AfxApp.h"
#include "gdi/Gdi.h"
#include "resource/Resource.h"

CGdiObject::~CGdiObject() {
  DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (object == nullptr) return FALSE;
  // The handle held already stays; any other is let go of, so that it does not leak.
  if (object == m_hObject) return TRUE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  const BOOL ok = ::DeleteObject(m_hObject);
  m_hObject = nullptr;
  return ok;
}

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  return Attach(
      ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(resourceId))));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  return Attach(::CreateFontIndirect(lf));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR faceName, CDC* /*dc*/) {
  // Without a DC the screen's resolution is used; the program never passes one.
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  const int logPixelsY = 96;  // the device screen's LOGPIXELSY
  lf.lfHeight = -(logPixelsY * pointSize / 720);
  if (faceName != nullptr) {
    const std::size_t n =
        std::min<std::size_t>(std::char_traits<char16_t>::length(faceName), LF_FACESIZE - 1);
    std::copy_n(faceName, n, lf.lfFaceName);
  }
  return CreateFontIndirect(&lf);
}
