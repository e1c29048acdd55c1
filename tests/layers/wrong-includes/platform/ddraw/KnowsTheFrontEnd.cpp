// A DLL stand-in that knows the emulator front end.
#include "emulator/Options.h"
