// A simulation file that draws itself; the aim control it is given is fine.
#include "app/AimControl.h"
#include "render/Scene.h"
