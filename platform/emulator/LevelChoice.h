// --level: the level file a run plays. The program reads its level from its own folder on the
// device; the emulator places the chosen host file there, so the program reads it through the
// device's file API as always, whatever the device root holds.
#pragma once

#include "Options.h"

#include <string>

namespace emulator {

// Places the level of options.level (a host file, or the name of a level installed with the game)
// as the file the program reads. True when there is none to place; false with a one-line error
// when the file cannot be read or no level has that name. Needs the device root in place.
bool placeChosenLevel(const Options& options, std::string& error);

// A note for a device root whose top folder holds a Level-0.txt that the program will not read,
// since it reads the one beside itself; empty when there is nothing to say.
std::string unreadLevelNote(const Options& options);

} // namespace emulator
