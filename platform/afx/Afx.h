// Everything the program's own code reaches of the platform: the MFC-style classes and the core
// services of the window manager, drawing and resources.
#pragma once

#include "afx/AfxApp.h"
#include "afx/AfxDialog.h"
#include "afx/AfxExceptions.h"
#include "afx/AfxGdiObject.h"
#include "afx/AfxString.h"
#include "afx/AfxWnd.h"
#include "gdi/Gdi.h"
#include "resource/Resource.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"
#include "window/Window.h"

#ifndef NULL
#define NULL nullptr
#endif
