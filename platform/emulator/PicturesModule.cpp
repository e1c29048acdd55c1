// The pictures library's entry point. The library exports nothing else (PicturesModule.map), so
// these are its own functions, never the program's of the same names that open it.
#include "PicturesModule.h"

const emulator::Pictures* emulatorPictures() {
    static const emulator::Pictures pictures = {emulator::textWidth, emulator::drawText,
                                                emulator::writePng};
    return &pictures;
}
