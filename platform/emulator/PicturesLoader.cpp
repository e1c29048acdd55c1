// The program's text and PNG calls, answered by the pictures library, which is opened at the first
// of them: a run that makes no picture loads neither FreeType nor libpng.
#include "PicturesModule.h"
#include "ProgramModule.h"

namespace emulator {
namespace {

struct PicturesLibrary {
    const Pictures* pictures = nullptr;
    std::string error; // why the library could not be opened
};

PicturesLibrary load() {
    PicturesLibrary loaded;
    void* library = openBesideProgram(kPicturesModuleFile, loaded.error);
    auto entry =
        library != nullptr ? moduleEntry<const Pictures* (*)()>(library, kPicturesEntry) : nullptr;
    loaded.pictures = entry != nullptr ? entry() : nullptr;
    if (library != nullptr && loaded.pictures == nullptr) {
        loaded.error = std::string("no pictures in ") + kPicturesModuleFile;
    }
    return loaded;
}

const PicturesLibrary& library() {
    static const PicturesLibrary loaded = load();
    return loaded;
}

} // namespace

int textWidth(const std::u16string& text, const TextStyle& style) {
    const Pictures* pictures = library().pictures;
    return pictures != nullptr ? pictures->textWidth(text, style) : 0;
}

void drawText(machine::Screen& screen, int x, int baselineY, const std::u16string& text,
              const TextStyle& style, const int clip[4]) {
    if (const Pictures* pictures = library().pictures) {
        pictures->drawText(screen, x, baselineY, text, style, clip);
    }
}

bool writePng(const machine::Screen& screen, const std::string& path, std::string& error) {
    if (const Pictures* pictures = library().pictures) {
        return pictures->writePng(screen, path, error);
    }
    error = "cannot make the image '" + path + "': " + library().error;
    return false;
}

} // namespace emulator
