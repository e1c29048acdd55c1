#include "RandomScript.h"

#include "tests/support/LevelFile.h"

#include <cstdio>

namespace scenario {
namespace {

// splitmix64: small, and its sequence is fixed by its definition rather than by a library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }

  private:
    std::uint64_t state;
};

std::string tiltComponent(Random& random) {
    const char* broken[] = {"nan", "inf", "-inf", "1e30", "-1e-40"};
    if (random.below(50) == 0) {
        return broken[random.below(5)];
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", (random.below(3001) - 1500) / 1000.0);
    return text;
}

// One event (without its frame). An event that a later one must undo, such as opening the About
// box, leaves that line, frame included, in followUp.
std::string randomEvent(Random& random, std::int64_t frame, std::string& followUp) {
    const char* keys[] = {"LEFT", "RIGHT", "UP", "DOWN", "RETURN", "SPACE"};
    int pick = random.below(100);
    if (pick < 40) {
        return std::string("key ") + keys[random.below(6)];
    }
    if (pick < 55) {
        return std::string("key RETURN");
    }
    if (pick < 65) {
        // Inside the client area in portrait (240 x 268) and landscape (320 x 188) alike: a tap
        // further down would land on the soft keys, and the left one quits.
        return "tap " + std::to_string(random.below(240)) + " " + std::to_string(random.below(188));
    }
    if (pick < 75) {
        return random.below(2) == 0 ? "wheel up" : "wheel down";
    }
    if (pick < 96) {
        return "tilt " + tiltComponent(random) + " " + tiltComponent(random) + " " +
               tiltComponent(random);
    }
    if (pick < 98) {
        return "rotate " + std::to_string(90 * random.below(4));
    }
    if (pick < 99) {
        followUp = std::to_string(frame + 1 + random.below(3)) + " dialog ok";
        return "ctrl A";
    }
    followUp = std::to_string(frame + 1 + random.below(3)) + " activate";
    return "deactivate";
}

} // namespace

std::string randomScript(std::uint64_t seed, std::int64_t frames) {
    Random random(seed);
    std::string script = "# seed " + std::to_string(seed) + "\n0 tilt 0 1 0\n";
    for (std::int64_t frame = 1; frame + 4 < frames; ++frame) {
        if (random.below(3) != 0) {
            continue;
        }
        std::string followUp;
        script += std::to_string(frame) + " " + randomEvent(random, frame, followUp) + "\n";
        if (!followUp.empty()) {
            script += followUp + "\n";
            frame += 3; // past the follow-up, so the lines stay in frame order
        }
    }
    return script;
}

std::string denseLevel(std::uint64_t seed, int rows) {
    Random random(seed);
    return testing_support::denseLevel(rows, [&random] { return random.below(8); });
}

} // namespace scenario
