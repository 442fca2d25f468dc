// The Morse lamp: the pattern of the selected character shown as text, and the lamp flashed in
// its rhythm (a dot lit 100 ms, a dash 300 ms, 300 ms dark after every character of the pattern).
#include "SpellerDlg.h"

namespace {

// International Morse code (ITU-R M.1677-1) for the letters and digits, one space between
// symbols.
const TCHAR* const kLetterCodes[26] = {
    _T(". -"),     _T("- . . ."), _T("- . - ."), _T("- . ."),   _T("."),       _T(". . - ."),
    _T("- - ."),   _T(". . . ."), _T(". ."),     _T(". - - -"), _T("- . -"),   _T(". - . ."),
    _T("- -"),     _T("- ."),     _T("- - -"),   _T(". - - ."), _T("- - . -"), _T(". - ."),
    _T(". . ."),   _T("-"),       _T(". . -"),   _T(". . . -"), _T(". - -"),   _T("- . . -"),
    _T("- . - -"), _T("- - . ."),
};

const TCHAR* const kDigitCodes[10] = {
    _T("- - - - -"), _T(". - - - -"), _T(". . - - -"), _T(". . . - -"), _T(". . . . -"),
    _T(". . . . ."), _T("- . . . ."), _T("- - . . ."), _T("- - - . ."), _T("- - - - ."),
};

}  // namespace

CString CSpellerDlg::MorseFor(WCHAR ch) {
  const unsigned key = _totupper(ch);
  if (key >= u'A' && key <= u'Z') return CString(kLetterCodes[key - u'A']);
  if (key >= u'0' && key <= u'9') return CString(kDigitCodes[key - u'0']);
  return CString();
}

void CSpellerDlg::OnMorse() {
  // The selection is checked before the busy flag, so a press without a row is answered even
  // while another playback runs.
  if (m_listWords.SendMessage(LB_GETCURSEL, 0, 0) == LB_ERR) {
    AfxMessageBox(_T("Must select one row"), MB_OK | MB_ICONHAND, 0);
    return;
  }
  if (m_bBusy) return;

  CString text;
  m_editText.GetWindowText(text);

  m_bBusy = TRUE;
  // The list holds one row per character of the text, so the row is a position in it. Should
  // that ever not hold, nothing is played rather than reading outside the text.
  const LRESULT row = m_listWords.SendMessage(LB_GETCURSEL, 0, 0);
  if (row >= 0 && row < text.GetLength()) PlayMorse(text[static_cast<int>(row)]);
  m_bBusy = FALSE;
}

void CSpellerDlg::PlayMorse(WCHAR ch) {
  const CString pattern = MorseFor(ch);
  m_staticSymbol.SetWindowText(pattern);
  // Paint the pattern (and handle waiting input) before the lamp starts; from here on nothing
  // is pumped, so the flashes keep their rhythm.
  PumpMessages();

  CBitmap lampOn;
  CBitmap lampOff;
  lampOn.LoadBitmap(IDB_LAMP_ON);
  lampOff.LoadBitmap(IDB_LAMP_OFF);

  HGDIOBJ shown =
      reinterpret_cast<HGDIOBJ>(m_staticImage.SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
  m_staticImage.SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(lampOff.m_hObject));
  if (shown != NULL) ::DeleteObject(shown);

  // Each change of picture is one STM_SETIMAGE: the control draws and presents it at once.
  for (int i = 0; i < pattern.GetLength(); i++) {
    const TCHAR symbol = pattern[i];
    if (symbol == _T('.') || symbol == _T('-')) {
      m_staticImage.SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                                reinterpret_cast<LPARAM>(lampOn.m_hObject));
      ::Sleep(symbol == _T('.') ? 100 : 300);
      m_staticImage.SendMessage(STM_SETIMAGE, IMAGE_BITMAP,
                                reinterpret_cast<LPARAM>(lampOff.m_hObject));
    }
    ::Sleep(300);
  }

  // The unlit lamp stays shown and now belongs to the control; the lit one is released here.
  lampOff.Detach();
}
