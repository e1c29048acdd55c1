// Plays the real game from fuzz input: a level file, a device profile, a display size and
// rotation, sensor vectors with NaN, infinities, denormals and huge values, and a run of key, tap,
// tilt, rotation and level-file events, each frame read, stepped and drawn as the main loop does
// it. After every frame the game must still be in a state the next frame can work with.
#include "app/AimControl.h"
#include "app/InputMapping.h"
#include "coredll/kernel/FileSystem.h"
#include "device/Feedback.h"
#include "game/Board.h"
#include "game/Game.h"
#include "handset/DeviceProfile.h"
#include "level/LevelLoader.h"
#include "machine/Faults.h"
#include "render/DrawList.h"
#include "render/Scene.h"
#include "render/Viewport.h"
#include "tests/support/LevelFile.h"
#include "tests/support/TemporaryFolder.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

// At 0.04 s a frame this is 120 s of game time. Two input bytes can ask for 250 frames, so this
// cap, not the input's size, bounds a run. The closing 100 frames count against it too.
constexpr int kMaxFrames = 3000;
constexpr float kFrameSeconds = 0.04f;

// Traps whatever the build flags, where assert would vanish under NDEBUG.
void require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A private device root with the program's folder in it, made once per process and removed at
// its end.
const std::string& levelPath() {
    // The root must be declared before the path, whose initialiser uses it; at exit they are
    // destroyed in reverse order. Being static, both are set up on the first call and serve each
    // later run in the process.
    static const testing_support::TemporaryFolder root;
    static const std::string path = [] {
        // create_directory returns false for a folder that already exists, so this also demands a
        // fresh root.
        require(std::filesystem::create_directory(root.path / "Game"));
        coredll::setDeviceRoot(root.path.string());
        coredll::setModuleFileName(u"\\Game\\Vantrel.exe");
        return root.file("Game/Level-0.txt");
    }();
    return path;
}

// Half the draws come from the table. The other half come from ConsumeFloatingPoint, which yields
// finite values, so NaN and the infinities can come from the table alone.
float interestingFloat(FuzzedDataProvider& input) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float table[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           std::numeric_limits<float>::quiet_NaN(),
                           kInf,
                           -kInf,
                           std::numeric_limits<float>::denorm_min(),
                           -std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::lowest(),
                           1e30f,
                           -3e38f};
    if (input.ConsumeBool()) {
        return table[input.ConsumeIntegralInRange<std::size_t>(0, std::size(table) - 1)];
    }
    return input.ConsumeFloatingPoint<float>();
}

// A number as a level file might spell it.
std::string levelNumber(FuzzedDataProvider& input) {
    const char* words[] = {"nan", "inf", "-inf", "1e39", "-1e39", "1e-45", "-0", "0x20", "", "x"};
    char text[48];
    // Values 2 and 3 both fall to the default, so about half the numbers are plain integers, from
    // 64 below 0 to 64 above 512. Nine significant digits are enough to carry a float through text
    // unchanged.
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return words[input.ConsumeIntegralInRange<std::size_t>(0, std::size(words) - 1)];
    case 1:
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(interestingFloat(input)));
        return text;
    default:
        return std::to_string(input.ConsumeIntegralInRange(-64, 576));
    }
}

std::string denseLevel(FuzzedDataProvider& input) {
    int rows = input.ConsumeIntegralInRange(1, 8);
    return testing_support::denseLevel(rows,
                                       [&input] { return input.ConsumeIntegralInRange(0, 3); });
}

std::string entryLevel(FuzzedDataProvider& input) {
    const char* tags[] = {"b", "ab", "abcd", "abcde", "", "7"};
    const char* separators[] = {"\r\n", ";", "\n", " ", ";#", "\r\n#"};
    std::string text;
    int entries = input.ConsumeIntegralInRange(0, 130); // beyond what one frame can draw
    // A drained provider keeps returning the low end of a range, so without the remaining_bytes
    // test a short input would be padded with up to 130 identical entries.
    for (int i = 0; i < entries && input.remaining_bytes() > 0; ++i) {
        text += tags[input.ConsumeIntegralInRange<std::size_t>(0, std::size(tags) - 1)];
        // The last number runs from -1 to 8, one step past each end of the colours 0 to 7 that a
        // parsed board may hold.
        text += " " + levelNumber(input) + " " + levelNumber(input) + " " +
                std::to_string(input.ConsumeIntegralInRange(-1, 8));
        text += separators[input.ConsumeIntegralInRange<std::size_t>(0, std::size(separators) - 1)];
    }
    return text;
}

// Writes Level-0.txt as UTF-16LE (or raw bytes), or removes it.
void writeLevelFile(FuzzedDataProvider& input) {
    // 0 removes the file, 1 writes raw bytes, 2 writes a dense level, and 3 and 4 write an entry
    // list. Only the text kinds may get the UTF-16LE byte order mark.
    int kind = input.ConsumeIntegralInRange(0, 4);
    if (kind == 0) {
        // The result is ignored because the file may already be absent.
        std::remove(levelPath().c_str());
        return;
    }
    std::string bytes;
    if (kind == 1) {
        bytes = input.ConsumeBytesAsString(input.ConsumeIntegralInRange(0, 600));
    } else {
        std::string text = kind == 2 ? denseLevel(input) : entryLevel(input);
        if (input.ConsumeBool()) {
            bytes += "\xFF\xFE";
        }
        bytes += testing_support::utf16le(text);
    }
    // Mode "wb" truncates, so a short level never keeps the tail of a longer one written before
    // it.
    FILE* file = std::fopen(levelPath().c_str(), "wb");
    require(file != nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void setUpDevice(FuzzedDataProvider& input) {
    // The profile and the faults outlive a run. Both are cleared before being filled in, or a
    // crash would depend on earlier inputs and could not be replayed from its own.
    handset::resetDeviceProfile();
    handset::DeviceProfile& profile = handset::deviceProfile();
    profile.hasAccelerometer = input.ConsumeBool();
    profile.hasOpticalMouse = input.ConsumeBool();
    profile.hasWheelKey = input.ConsumeBool();
    profile.hasHaptics = input.ConsumeBool();
    profile.hasLed = input.ConsumeBool();
    profile.hapticsCapabilities.notePeriodMs = input.ConsumeIntegral<std::uint32_t>();
    profile.hapticsCapabilities.levelControl = input.ConsumeIntegralInRange<std::uint32_t>(0, 1);
    machine::clearFaults();
    using machine::FaultableCall;
    const FaultableCall faultable[] = {FaultableCall::SmiAccelerometerGetVector,
                                       FaultableCall::SmiHapticsOpen,
                                       FaultableCall::SmiHapticsPlayNotes,
                                       FaultableCall::SmiLedTurnOn,
                                       FaultableCall::SmiKeyMsgIsFromWheelKey,
                                       FaultableCall::CreateFileW,
                                       FaultableCall::ReadFile};
    for (FaultableCall call : faultable) {
        // Each call has about one chance in eight of a fault. On drained input the draw is 0, so
        // every call in the list gets one.
        if (input.ConsumeIntegralInRange(0, 7) == 0) {
            machine::failCall(call, input.ConsumeIntegralInRange(0, 50));
        }
    }
}

int rotation(FuzzedDataProvider& input) {
    const int quarterTurns[] = {0, 90, 180, 270};
    // About one draw in eight is an arbitrary int, negative or not a multiple of 90, so code that
    // takes the rotation must cope with more than quarter turns.
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        return input.ConsumeIntegral<int>();
    }
    return quarterTurns[input.ConsumeIntegralInRange(0, 3)];
}

void pressKey(FuzzedDataProvider& input, AimControl* aim) {
    const WPARAM keys[] = {VK_RETURN, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SPACE};
    const std::uint32_t scanCodes[] = {0, 0x48, 0x50, handset::kWheelUpScanCode,
                                       handset::kWheelDownScanCode};
    WPARAM key = input.ConsumeBool()
                     ? keys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(keys) - 1)]
                     : input.ConsumeIntegral<std::uint8_t>();
    std::uint32_t scan = input.ConsumeBool() ? input.ConsumeIntegral<std::uint8_t>()
                                             : scanCodes[input.ConsumeIntegralInRange(0, 4)];
    int repeats = input.ConsumeIntegralInRange(1, 40);
    for (int i = 0; i < repeats; ++i) {
        // Builds a WM_KEYDOWN lParam: the scan code from bit 16 up, a repeat count of 1 in the low
        // word. Scan code 0x48 gives 0x00480001. A held key is sent as separate calls, not as a
        // larger count.
        HandleKeyDown(aim, key, static_cast<LPARAM>(scan << 16 | 1u));
    }
}

// Compares addresses and never follows the pointer, so it can be asked about a bubble that may
// already be destroyed.
bool isMember(const Board& board, const Bubble* bubble) {
    for (const Bubble* member : board.bubbles()) {
        if (member == bubble) {
            return true;
        }
    }
    return false;
}

void checkFrame(const Board& board, const AimControl& aim, const DrawList& list) {
    float angle = aim.getAngle();
    // NaN fails both comparisons, so this rejects a NaN angle as well as one out of range.
    require(angle >= -80.0f && angle <= 80.0f);
    const Bubble* loaded = board.loaded();
    const Bubble* flying = board.flying();
    require(loaded == nullptr || flying == nullptr);
    // Membership has to be checked before position() is called below; a stale pointer then stops
    // here instead of being read.
    require(loaded == nullptr || isMember(board, loaded));
    require(flying == nullptr || isMember(board, flying));
    if (flying != nullptr) {
        auto [x, y] = flying->position();
        require(std::isfinite(x) && std::isfinite(y));
    }
    require(list.size() >= 0 && list.size() <= DrawList::kCapacity);
}

// The program's objects for one run, built in start-up order.
struct Run {
    explicit Run(float side)
        : viewport(512.0f, 32.0f, side, &list), game(&board, &aim, &feedback),
          scene(&viewport, &board, &aim, &list) {}

    // Members are initialised in this order, whatever the constructor's list says. The list comes
    // before the viewport that is given its address, and the board, aim and feedback before the
    // game and scene. Those pointers lead into this same object, so a copied or moved Run would
    // still refer to the old one.
    DrawList list;
    Viewport viewport;
    AimControl aim;
    Feedback feedback;
    Board board;
    Game game;
    Scene scene;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // Sets the device root before any device code runs, whatever the input goes on to choose.
    levelPath();
    // Comes before loadLevel and replaces or removes what the last run left, so the first level
    // depends on this input alone.
    writeLevelFile(input);
    setUpDevice(input);
    int rotationDegrees = rotation(input);
    float side = static_cast<float>(input.ConsumeIntegralInRange(1, 4096));

    Run run(side);
    SmiAccelerometerCapabilities capabilities{};
    bool hasAccelerometer = SmiAccelerometerGetCapabilities(&capabilities) == SMI_SUCCESS;
    loadLevel(&run.board, 0);
    TiltVector rotatedTilt{0.0f, 0.0f, 0.0f};

    int frames = 0;
    // Captures by reference, so a new rotation or sensor vector takes effect from the next frame,
    // and the frame count carries over from one call to the next.
    auto runFrames = [&](int count) {
        for (int i = 0; i < count && frames < kMaxFrames; ++i, ++frames) {
            SmiAccelerometerVector vector{};
            // A missing sensor or a failed read only skips the tilt; the frame is still stepped
            // and drawn.
            if (hasAccelerometer && SmiAccelerometerGetVector(&vector) == SMI_SUCCESS) {
                run.aim.applyTilt({vector.x, vector.y, vector.z}, rotationDegrees, rotatedTilt);
            }
            run.game.step(kFrameSeconds);
            // Filled after the step, so the list checked below shows the state the step produced.
            run.scene.fill();
            checkFrame(run.board, run.aim, run.list);
        }
    };

    // Choosing an event uses up at least one byte, so the loop ends even if no event runs a frame.
    while (input.remaining_bytes() > 0 && frames < kMaxFrames) {
        switch (input.ConsumeIntegralInRange(0, 6)) {
        case 0:
            pressKey(input, &run.aim);
            break;
        case 1:
            HandleTap(&run.aim);
            break;
        case 2: {
            SmiAccelerometerVector& vector = handset::deviceProfile().accelerometerVector;
            // Braces evaluate left to right, so x, y and z take their input in a fixed order and a
            // saved input replays the same way.
            vector = {interestingFloat(input), interestingFloat(input), interestingFloat(input)};
            break;
        }
        case 3:
            rotationDegrees = rotation(input);
            break;
        case 4:
            writeLevelFile(input);
            break;
        default:
            runFrames(input.ConsumeIntegralInRange(1, 250));
            break;
        }
    }
    // Let what is in the air come down.
    runFrames(100);
    return 0;
}
