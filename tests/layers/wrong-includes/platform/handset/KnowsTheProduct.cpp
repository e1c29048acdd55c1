// A DLL stand-in that knows the product it serves.
#include "device/Feedback.h"
