// The one include of the program's own code: the platform's application framework.
#pragma once

#include "afx/Afx.h"
