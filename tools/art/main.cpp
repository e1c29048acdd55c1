// Draws the game's art: the sprite sheet bitmap and the program icon, into the given folder
// (normally resources/). With --preview it also writes zoomed PNGs for looking at them. With
// --hicolor it draws only the icon theme's PNGs of the program icon, for the installed menu entry;
// with --web only the web page's icons.
#include "Icon.h"
#include "Image.h"
#include "SpriteSheet.h"

#include <cstdio>
#include <string>

namespace {

// The small bubbles, where the marks are hardest to read.
Image smallBubbles(const Image& sheet) {
    Image crop(128, 60);
    for (int y = 0; y < crop.height(); ++y) {
        for (int x = 0; x < crop.width(); ++x) {
            crop.set(x, y, sheet.at(x, 64 + y));
        }
    }
    return crop;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vantrel_art <output folder> [--preview <folder>]\n"
                             "       vantrel_art --hicolor <icon theme folder>\n"
                             "       vantrel_art --web <folder>\n");
        return 2;
    }
    if (argc == 3 && std::string(argv[1]) == "--hicolor") {
        if (!writeThemeIcons(argv[2])) {
            std::fprintf(stderr, "vantrel_art: cannot write the icons into %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--web") {
        if (!writeWebIcons(argv[2])) {
            std::fprintf(stderr, "vantrel_art: cannot write the web icons into %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    const std::string folder = argv[1];
    const Image sheet = drawSpriteSheet();
    bool written =
        writeBmp(sheet, folder + "/sprites.bmp") && writeProgramIcon(folder + "/vantrel.ico");
    if (argc >= 4 && std::string(argv[2]) == "--preview") {
        written = written && writePng(sheet, std::string(argv[3]) + "/sprites.png", 1) &&
                  writePng(smallBubbles(sheet), std::string(argv[3]) + "/small-bubbles.png", 8);
    }
    if (!written) {
        std::fprintf(stderr, "vantrel_art: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
