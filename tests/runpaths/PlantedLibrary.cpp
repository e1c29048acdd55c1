// What an attacker leaves in a folder under the name of a library a program needs: loaded, it
// appends the program's name to the marker file the test names, so that the test sees it ran.
#include <cerrno> // program_invocation_name
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void reportLoaded() {
    const char* marker = std::getenv("VANTREL_PLANTED_MARKER");
    if (marker == nullptr) {
        return;
    }
    if (std::FILE* file = std::fopen(marker, "a")) {
        std::fputs(program_invocation_name, file);
        std::fputs("\n", file);
        std::fclose(file);
    }
}

} // namespace
