// The machine looking up at the API it serves.
#include "machine/Clock.h"
#include <windows.h>
