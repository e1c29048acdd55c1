// Scripted events reach the device the way its hardware and its user would deliver them.
#pragma once

#include "Script.h"

namespace emulator {

void deliverEvent(const ScriptEvent& event);

} // namespace emulator
