// A platform header named from the repository root instead of the platform root.
#include "platform/machine/Clock.h"
