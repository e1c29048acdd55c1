// The machine looking up at the API it serves.
#include <windows.h>
#include "machine/Clock.h"
