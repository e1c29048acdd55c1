// Text and PNG images need FreeType and libpng, which a run wants only for a screenshot or the
// chrome of a window. On the desktop they live in a library of their own
// (libemulator_pictures.so), which the program opens when it makes its first picture; these are
// the library's entry points. In the browser they are part of the program.
#pragma once

#include "Font.h"
#include "PngFile.h"

namespace emulator {

constexpr const char* kPicturesModuleFile = "libemulator_pictures.so";
constexpr const char* kPicturesEntry = "emulatorPictures";

struct Pictures {
    int (*textWidth)(const std::u16string& text, const TextStyle& style);
    void (*drawText)(machine::Screen& screen, int x, int baselineY, const std::u16string& text,
                     const TextStyle& style, const int clip[4]);
    bool (*writePng)(const machine::Screen& screen, const std::string& path, std::string& error);
};

} // namespace emulator

extern "C" {
// What the library draws and writes with.
const emulator::Pictures* emulatorPictures();
}
