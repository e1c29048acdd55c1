/*
 * Runs the game program on scripted input and turns the text trace it leaves into facts about
 * frames. The readers rest on two things: the ids of the surfaces created as primary, and the
 * blits onto those surfaces, each of which ends a frame. Other blits are sorted into frames by how
 * many presents precede them, so the result depends on the order of the trace's lines. No state is
 * kept between calls; each reader works from the Outcome it is given.
 */
#include "Scenario.h"

#include "tests/support/LevelFile.h"
#include "tests/support/ProcessTesting.h"

#include <filesystem>
#include <set>

namespace scenario {
namespace {

// Collects a set rather than one id, so that blits onto each primary count when a run creates
// several.
std::set<std::string> primaryIds(const Outcome& run) {
    std::set<std::string> ids;
    for (const std::string& line : callsOf(run, "CreateSurface")) {
        if (fieldOf(line, "primary") == "true") {
            ids.insert(fieldOf(line, "id"));
        }
    }
    return ids;
}

std::vector<std::string> presents(const Outcome& run) {
    std::set<std::string> primaries = primaryIds(run);
    std::vector<std::string> found;
    for (const std::string& line : callsOf(run, "Blt")) {
        if (primaries.count(fieldOf(line, "target")) != 0) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace

Outcome play(const TemporaryFolder& folder, const std::string& script,
             std::vector<std::string> arguments) {
    // These go in front, so the caller's own arguments follow them on the command line.
    arguments.insert(arguments.begin(), {"--headless", "--script", folder.write("s.txt", script)});
    return runTraced(VANTREL_PROGRAM, arguments, folder);
}

std::string deviceRootWithLevel(const TemporaryFolder& folder, const std::string& level) {
    std::filesystem::path root = folder.path / "device";
    // relative_path drops the leading slash, because joining an absolute path would replace root
    // instead of extending it. A program in /build/bin gets its level at
    // root/build/bin/Level-0.txt.
    std::filesystem::path beside =
        root / std::filesystem::path(VANTREL_PROGRAM).parent_path().relative_path();
    testing_support::writeFile(beside / "Level-0.txt", testing_support::utf16le(level));
    return root.string();
}

std::vector<std::int64_t> presentTimes(const Outcome& run) {
    std::vector<std::int64_t> times;
    for (const std::string& line : presents(run)) {
        times.push_back(timeOf(line));
    }
    return times;
}

std::vector<std::string> spritesOf(const Outcome& run, std::size_t frame) {
    std::vector<std::string> sprites;
    for (const std::string& line : spriteBlits(run, frame)) {
        sprites.push_back(fieldOf(line, "dst") + " from " + fieldOf(line, "src"));
    }
    return sprites;
}

std::string lastPresent(const Outcome& run) {
    std::vector<std::string> all = presents(run);
    return all.empty() ? std::string() : all.back();
}

std::vector<std::int64_t> frameTimesBetween(std::int64_t firstFrame, std::int64_t lastFrame) {
    std::vector<std::int64_t> times;
    // Frames 2 to 4 give 80, 120, 160; a first frame past the last gives an empty list.
    for (std::int64_t frame = firstFrame; frame <= lastFrame; ++frame) {
        times.push_back(frame * 40);
    }
    return times;
}

// A blit belongs to the present that follows it: frame 0 holds those before the first present,
// frame 2 those between the second and third. Blits without a source are left out.
std::vector<std::string> spriteBlits(const Outcome& run, std::size_t frame) {
    std::set<std::string> primaries = primaryIds(run);
    std::size_t presented = 0;
    std::vector<std::string> found;
    for (const std::string& line : callsOf(run, "Blt")) {
        if (primaries.count(fieldOf(line, "target")) != 0) {
            ++presented;
        } else if (presented == frame && fieldOf(line, "source") != "null") {
            found.push_back(line);
        }
    }
    return found;
}

std::string boardRectangle(const Outcome& run, std::size_t frame) {
    std::vector<std::string> blits = spriteBlits(run, frame);
    return blits.empty() ? std::string() : fieldOf(blits.front(), "dst");
}

std::vector<std::string> aimMarks(const Outcome& run, std::size_t frame) {
    std::vector<std::string> marks;
    for (const std::string& line : spriteBlits(run, frame)) {
        // The aim mark's cell of the sprite sheet.
        if (fieldOf(line, "src") == "[128,64,159,96]") {
            marks.push_back(fieldOf(line, "dst"));
        }
    }
    return marks;
}

} // namespace scenario
