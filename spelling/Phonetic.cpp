// The phonetic list: one radio code word per character of the text, and the handlers that keep
// the list in step with the text (row i always belongs to character i).
#include "SpellerDlg.h"

namespace {

// Digits first, then the letters, as the keys run in code order.
const TCHAR* const kDigitWords[10] = {
    _T("Zero (ZEE-ROH)"), _T("One (WUN)"),     _T("Two (TOO)"), _T("Three (TREE)"),
    _T("Four (FOW-ER)"),  _T("Five (FIFE)"),   _T("Six (SIX)"), _T("Seven (SEV-EN)"),
    _T("Eight (AIT)"),    _T("Nine (NIN-ER)"),
};

const TCHAR* const kLetterWords[26] = {
    _T("Alfa (AL-FAH)"),        _T("Bravo (BRAH-VOH)"),      _T("Charlie (CHAR-LEE)"),
    _T("Delta (DELL-TAH)"),     _T("Echo (ECK-OH)"),         _T("Foxtrot (FOKS-TROT)"),
    _T("Golf (GOLF)"),          _T("Hotel (HOH-TEL)"),       _T("India (INDEE-AH)"),
    _T("Juliet (JEW-LEE-ETT)"), _T("Kilo (KEY-LOH)"),        _T("Lima (LEE-MAH)"),
    _T("Mike (MIKE)"),          _T("November (NOV-EM-BER)"), _T("Oscar (OSS-CAH)"),
    _T("Papa (PAH-PAH)"),       _T("Quebec (KEH-BECK)"),     _T("Romeo (ROW-ME-OH)"),
    _T("Sierra (SEE-AIR-RAH)"), _T("Tango (TANG-GO)"),       _T("Uniform (YOU-NEE-FORM)"),
    _T("Victor (VIK-TAH)"),     _T("Whiskey (WISS-KEY)"),    _T("Xray (ECKS-RAY)"),
    _T("Yankee (YANG-KEY)"),    _T("Zulu (ZOO-LOO)"),
};

}  // namespace

CString CSpellerDlg::PhoneticFor(WCHAR ch) {
  const unsigned key = _totupper(ch);
  if (key >= u'0' && key <= u'9') return CString(kDigitWords[key - u'0']);
  if (key >= u'A' && key <= u'Z') return CString(kLetterWords[key - u'A']);
  // No code word: the character itself, as typed.
  return CString(static_cast<TCHAR>(ch));
}

void CSpellerDlg::OnPhonetic() {
  m_listWords.SendMessage(LB_RESETCONTENT, 0, 0);
  CString text;
  m_editText.GetWindowText(text);
  for (int i = 0; i < text.GetLength(); i++) {
    CString row = PhoneticFor(text[i]);
    m_listWords.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(row)));
  }
}

void CSpellerDlg::OnChangeText() {
  m_listWords.SendMessage(LB_RESETCONTENT, 0, 0);
  m_staticSymbol.SetWindowText(_T(""));
  PumpMessages();
}

void CSpellerDlg::OnSelchangeWords() {
  m_staticSymbol.SetWindowText(_T(""));
}
