// A product file that reaches into a DLL stand-in.
#include "coredll/user/WindowManager.h"
