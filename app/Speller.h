// The application object: starts the one main dialog and ends the program when it closes.
#pragma once

#include "stdafx.h"

class CSpellerApp : public CWinApp {
public:
  CSpellerApp();

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CSpellerApp theApp;
