// CSpellerDlg: the main dialog. This header is the chief header of the program: the members
// and handlers of every feature (phonetic list, Morse lamp, sign slideshow) are declared here and
// defined in spelling/.
#pragma once

#include "resource.h"
#include "stdafx.h"

class CSpellerDlg : public CDialog {
public:
  explicit CSpellerDlg(CWnd* pParent = NULL);

  enum { IDD = IDD_MAIN_DIALOG };

  // Table look-ups: pure functions of one UTF-16 code unit.
  static CString PhoneticFor(WCHAR ch);
  static CString MorseFor(WCHAR ch);
  static UINT SignBitmapFor(WCHAR ch);

  // Lets everything waiting in the queue through; never waits.
  void PumpMessages();

protected:
  // TRUE while a Morse or Sign playback runs, so that a press reaching the dialog through a pump
  // inside the playback does not start a second one.
  bool m_bBusy;
  CListBox m_listWords;
  CStatic m_staticSymbol;
  CStatic m_staticImage;
  CButton m_btnPhonetic;
  CButton m_btnMorse;
  CButton m_btnAbout;
  CEdit m_editText;
  HICON m_hIcon;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  void OnAbout();
  // Phonetic list (spelling/Phonetic.cpp).
  void OnPhonetic();
  void OnChangeText();
  void OnSelchangeWords();
  // Morse lamp (spelling/Morse.cpp).
  void OnMorse();
  void PlayMorse(WCHAR ch);
  // Sign slideshow (spelling/Signs.cpp).
  void OnSign();
  void PlaySigns();

  DECLARE_MESSAGE_MAP()
};
