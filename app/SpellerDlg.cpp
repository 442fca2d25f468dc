// The main dialog's frame: construction, control binding, initialisation, the notice, the
// message pump and the message map. The features live in spelling/.
#include "SpellerDlg.h"

#include <memory>

CSpellerDlg::CSpellerDlg(CWnd* pParent) : CDialog(CSpellerDlg::IDD, pParent) {
  m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
}

void CSpellerDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_LIST_WORDS, m_listWords);
  DDX_Control(pDX, IDC_STATIC_SYMBOL, m_staticSymbol);
  DDX_Control(pDX, IDC_STATIC_IMAGE, m_staticImage);
  DDX_Control(pDX, IDC_BTN_PHONETIC, m_btnPhonetic);
  DDX_Control(pDX, IDC_BTN_MORSE, m_btnMorse);
  DDX_Control(pDX, IDC_BTN_ABOUT, m_btnAbout);
  DDX_Control(pDX, IDC_EDIT_TEXT, m_editText);
}

BEGIN_MESSAGE_MAP(CSpellerDlg, CDialog)
ON_BN_CLICKED(IDC_BTN_PHONETIC, OnPhonetic)
ON_BN_CLICKED(IDC_BTN_MORSE, OnMorse)
ON_BN_CLICKED(IDC_BTN_ABOUT, OnAbout)
ON_LBN_SELCHANGE(IDC_LIST_WORDS, OnSelchangeWords)
ON_EN_CHANGE(IDC_EDIT_TEXT, OnChangeText)
ON_BN_CLICKED(IDC_BTN_SIGN, OnSign)
END_MESSAGE_MAP()

BOOL CSpellerDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);

  m_editText.SetWindowText(_T(""));

  CenterWindow();

  // The symbol font must outlive the symbol control. The dialog keeps no pointer to it: the
  // font of the last dialog made stays alive until the next one replaces it or the process ends,
  // by which time its control is gone.
  static std::unique_ptr<CFont> s_symbolFont;
  auto pFont = std::make_unique<CFont>();
  pFont->CreatePointFont(120, _T("Garamond"));
  m_staticSymbol.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->m_hObject), TRUE);
  s_symbolFont = std::move(pFont);

  m_bBusy = FALSE;
  return TRUE;
}

void CSpellerDlg::OnAbout() {
  AfxMessageBox(
      _T("Copyright (C) 2026 The Norvale authors\n")
      _T("https://norvale.example.org\n")
      _T("Write a string then press translate button to obtain Phonetic words\n")
      _T("Finally select one row and press Morse button to observe morse ")
      _T("char; moreover press Sign to observe sign language"),
      MB_OK | MB_ICONINFORMATION, 0);
}

void CSpellerDlg::PumpMessages() {
  MSG msg;
  while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
    // A close request for this dialog has started its closing; what follows it stays queued
    // for the modal loop, which ends the dialog once the running handler has returned.
    if (msg.message == WM_CLOSE && msg.hwnd == m_hWnd) return;
  }
}
