// The sign slideshow: every letter and digit of the text shown with its hand-sign picture for
// 600 ms, then the unlit lamp again.
#include "SpellerDlg.h"

UINT CSpellerDlg::SignBitmapFor(WCHAR ch) {
  const unsigned key = _totupper(ch);
  if (key >= u'A' && key <= u'Z') return IDB_SIGN_A + (key - u'A');
  if (key >= u'1' && key <= u'9') return IDB_SIGN_1 + (key - u'1');
  if (key == u'0') return IDB_SIGN_0;
  return 0;
}

void CSpellerDlg::OnSign() {
  if (m_bBusy) return;
  m_bBusy = TRUE;
  PlaySigns();
  m_bBusy = FALSE;
}

void CSpellerDlg::PlaySigns() {
  // The slideshow works on its own copy: edits made during it do not change what is shown.
  CString text;
  m_editText.GetWindowText(text);
  RECT rcImage;
  m_staticImage.GetClientRect(&rcImage);

  for (int i = 0; i < text.GetLength(); i++) {
    const TCHAR ch = text[i];
    m_staticSymbol.SetWindowText(CString(ch));

    const UINT id = SignBitmapFor(ch);
    if (id == 0) continue;

    CBitmap picture;
    picture.LoadBitmap(id);
    HGDIOBJ shown =
        reinterpret_cast<HGDIOBJ>(m_staticImage.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
    m_staticImage.SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                              reinterpret_cast<LPARAM>(picture.m_hObject));
    picture.Detach();
    if (shown != NULL) ::DeleteObject(shown);

    m_staticImage.InvalidateRect(&rcImage, TRUE);
    PumpMessages();
    ::Sleep(600);
  }

  CBitmap lampOff;
  lampOff.LoadBitmap(IDB_LAMP_OFF);
  HGDIOBJ shown =
      reinterpret_cast<HGDIOBJ>(m_staticImage.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
  m_staticImage.SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(lampOff.m_hObject));
  lampOff.Detach();
  if (shown != NULL) ::DeleteObject(shown);

  m_staticImage.InvalidateRect(&rcImage, TRUE);
  m_staticSymbol.SetWindowText(_T(""));
}
