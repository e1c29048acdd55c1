// The slice of the Windows CE API that Vantrel and Tollsen call, declared by this project for its
// emulated handheld. Each area has its own header under win/.
#pragma once

#include "win/gdi.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/resources.h"
#include "win/types.h"
#include "win/user.h"
#include "win/wcrt.h"
