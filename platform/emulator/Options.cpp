/*
 * Turns the command line into an Options value and builds the --help text, both from the kOptions
 * table. parseOptions walks the arguments; parseOne looks each one up and calls the function in
 * its table entry, which checks the value and stores it. Problems travel back as text, with an
 * empty string for success, and the first one ends the parse. Screenshots, memory reports and
 * faults add up when repeated, while a repeated plain value replaces the earlier one.
 */
#include "Options.h"

#include "Numbers.h"

#include "machine/Screen.h"
#include "machine/Utf.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace emulator {
namespace {

constexpr int kMinScreenSide = 64;
constexpr int kMaxScreenSide = 4096;
// Eight times the standard density is the most --dpi accepts; the standard density itself is the
// least.
constexpr int kMaxDpi = 8 * machine::kStandardDpi;

// stat follows symbolic links, so a link to a folder counts. A missing or unreachable path gives
// false.
bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "shot.png" gives ".", "/shot.png" gives "/" and "out/shot.png" gives "out". The root needs its
// own case, as cutting at the slash would leave an empty name that stat rejects.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps empty parts, so that callers can refuse a wrong count: "1,,2" gives three parts. Empty
// text gives none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    // getline reports no empty part after a final separator. Without this, "240x320x" would split
    // into two parts and pass as a screen size.
    if (!text.empty() && text.back() == separator) {
        parts.push_back({});
    }
    return parts;
}

std::string parseFrames(const std::string& value, Options& options) {
    std::int64_t frames = 0;
    // The number goes into a local first, so the options change only after the check has passed.
    // The other integer options here do the same.
    if (!parseInteger(value, 1, kMaxFrame, frames)) {
        return "expected a number of frames 1.." + std::to_string(kMaxFrame);
    }
    options.frames = frames;
    return {};
}

std::string parseScreen(const std::string& value, Options& options) {
    std::vector<std::string> sides = split(value, 'x');
    std::int64_t width = 0;
    std::int64_t height = 0;
    // The count is checked first, because the conditions after it index both parts. The separator
    // is a lower-case x: "240X320" is a single part and is refused.
    if (sides.size() != 2 || !parseInteger(sides[0], kMinScreenSide, kMaxScreenSide, width) ||
        !parseInteger(sides[1], kMinScreenSide, kMaxScreenSide, height)) {
        return "expected WIDTHxHEIGHT in pixels, each " + std::to_string(kMinScreenSide) + ".." +
               std::to_string(kMaxScreenSide) + " (such as 240x320)";
    }
    options.screenWidth = static_cast<int>(width);
    options.screenHeight = static_cast<int>(height);
    return {};
}

std::string parseDpi(const std::string& value, Options& options) {
    std::int64_t dpi = 0;
    if (!parseInteger(value, machine::kStandardDpi, kMaxDpi, dpi)) {
        return "expected dots per inch " + std::to_string(machine::kStandardDpi) + ".." +
               std::to_string(kMaxDpi) + " (such as 192)";
    }
    options.dpi = static_cast<int>(dpi);
    return {};
}

std::string parseRotation(const std::string& value, Options& options) {
    std::int64_t degrees = 0;
    // The range check also makes the later cast to int lossless; isRotationAngle then drops angles
    // in between, such as 45.
    if (!parseInteger(value, 0, 270, degrees) || !isRotationAngle(degrees)) {
        return "expected 0, 90, 180 or 270";
    }
    options.rotation = static_cast<int>(degrees);
    return {};
}

constexpr std::int64_t kLargestScale = 16;

std::string parseScale(const std::string& value, Options& options) {
    std::int64_t scale = 0;
    if (!parseInteger(value, 1, kLargestScale, scale)) {
        return "expected a whole factor 1.." + std::to_string(kLargestScale);
    }
    options.scale = static_cast<int>(scale);
    return {};
}

std::string parseTiltVector(const std::string& value, Options& options) {
    std::vector<std::string> parts = split(value, ',');
    // Each number is written straight into the options, so a bad third part leaves the first two
    // changed. That does no harm to a run, as the error ends the parse.
    if (parts.size() != 3 || !parseFloat(parts[0], options.tilt[0]) ||
        !parseFloat(parts[1], options.tilt[1]) || !parseFloat(parts[2], options.tilt[2])) {
        return "expected X,Y,Z (three numbers)";
    }
    // Giving a vector also adds the sensor to the device, unless --no-accelerometer appears
    // anywhere on the command line.
    options.accelerometer = true;
    return {};
}

// "FRAME:PATH" with a frame number 0..kMaxFrame.
bool parseFrameAndPath(const std::string& value, std::int64_t& frame, std::string& path) {
    // The first colon ends the frame number, so the path may hold colons: "12:a:b.png" is frame 12
    // and "a:b.png". The path may come back empty, which the callers must check.
    std::size_t colon = value.find(':');
    if (colon == std::string::npos || !parseInteger(value.substr(0, colon), 0, kMaxFrame, frame)) {
        return false;
    }
    path = value.substr(colon + 1);
    return true;
}

std::string parseScreenshot(const std::string& value, Options& options) {
    std::int64_t frame = 0;
    std::string path;
    const char* expected = "expected FRAME:FILE.png";
    if (!parseFrameAndPath(value, frame, path)) {
        return expected;
    }
    // Five characters leave at least one before ".png". The ending is compared with its case, so
    // "a.PNG" is refused.
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
        return expected;
    }
    // Checked now so that a mistyped folder ends the run at once, not when the frame is reached.
    // The file itself is not opened here.
    if (!isDirectory(folderOf(path))) {
        return "no folder '" + folderOf(path) + "' for " + path;
    }
    options.screenshots.push_back({frame, path});
    return {};
}

std::string parseMemoryReport(const std::string& value, Options& options) {
    std::int64_t frame = 0;
    std::string path;
    // Unlike a screenshot, a report may have any file name, so the path just has to be non-empty.
    if (!parseFrameAndPath(value, frame, path) || path.empty()) {
        return "expected FRAME:FILE";
    }
    if (!isDirectory(folderOf(path))) {
        return "no folder '" + folderOf(path) + "' for " + path;
    }
    options.memoryReports.push_back({frame, path});
    return {};
}

std::string parseDeviceRoot(const std::string& value, Options& options) {
    // The path is stored as given; a relative one is not made absolute here.
    if (!isDirectory(value)) {
        return "expected an existing folder, got '" + value + "'";
    }
    options.deviceRoot = value;
    return {};
}

// Found and placed once the device exists (LevelChoice.h), where the program's folder is known.
std::string parseLevel(const std::string& value, Options& options) {
    if (value.empty()) {
        return "expected a level file or the name of an installed level";
    }
    options.level = value;
    return {};
}

std::string parseFault(const std::string& value, Options& options) {
    std::size_t colon = value.find(':');
    // Without a colon, find gives npos and substr takes the whole value as the name.
    std::string name = value.substr(0, colon);
    // Stays 0 when no number is given, which stands for every call. A written number starts at 1,
    // so "CALL:0" is refused and cannot be mistaken for that.
    std::int64_t nth = 0;
    bool named = !name.empty();
    for (char c : name) {
        // The cast matters: isalnum is undefined for a negative char, which a UTF-8 byte can be.
        named = named && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    }
    if (!named ||
        (colon != std::string::npos && !parseInteger(value.substr(colon + 1), 1, kMaxFrame, nth))) {
        return "expected CALL or CALL:N (the N-th call fails, counted from 1)";
    }
    // The form is checked before the name, so a malformed value gets the message about the form
    // and a well-formed but unknown name gets the one pointing to --help.
    std::optional<machine::FaultableCall> call = machine::faultableCallNamed(name);
    if (!call) {
        return "unknown call '" + name + "' (--help lists the calls that can fail)";
    }
    options.faults.push_back({*call, nth});
    return {};
}

std::string parseRegistryAngle(const std::string& value, Options& options) {
    // Parsed into a local, so a value that does not fit leaves the stored angle alone.
    RegistryValue angle;
    if (!parseRegistryValue(value, angle)) {
        return std::string("expected ") + kRegistryValueForms;
    }
    options.registryAngle = angle;
    return {};
}

// Far above any script written or generated for a run (a million events fit), and a bound on
// what an endless input such as /dev/zero can cost.
constexpr std::size_t kMostScriptBytes = 16 << 20;

// The whole file, or false when it holds more than kMostScriptBytes.
bool readBounded(std::istream& file, std::string& text) {
    char chunk[1 << 16];
    // The last read usually comes up short and fails, yet still delivers bytes, so gcount is
    // tested as well. The read after that delivers none and ends the loop.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        // Tested before appending, so the text never grows past the limit. Exactly 16 MiB still
        // passes.
        if (text.size() + static_cast<std::size_t>(file.gcount()) > kMostScriptBytes) {
            return false;
        }
        text.append(chunk, static_cast<std::size_t>(file.gcount()));
    }
    return true;
}

// Reads and parses the script while the options are being parsed, so a bad script stops the run
// before the device is set up. Its messages carry their own prefix, as parseOne adds none for this
// entry.
std::string readScript(const std::string& path, Options& options) {
    std::ifstream file(path, std::ios::binary);
    // A folder opens like a file but reads as nothing, which would pass for an empty script.
    if (!file || isDirectory(path)) {
        return "--script: cannot read '" + path + "'";
    }
    std::string text;
    if (!readBounded(file, text)) {
        return "--script: '" + path + "' holds more than " +
               std::to_string(kMostScriptBytes >> 20) + " MiB, more than a script may";
    }
    // A read error ends the loop in readBounded just as the end of the file does. Without this
    // test, the part read so far would run as the whole script.
    if (file.bad()) {
        return "--script: cannot read '" + path + "'";
    }
    std::string error;
    // A second --script replaces the first one's events instead of adding to them.
    options.script.clear();
    if (!parseScript(text, options.script, error)) {
        // "<file>:<line>: ..." like a compiler, so editors can jump there.
        return path + ":" + error.substr(5);
    }
    options.scriptPath = path;
    for (const ScriptEvent& event : options.script) {
        // A script that tilts the device needs the sensor there from the start, so one tilt event
        // anywhere in it is enough to add it.
        if (event.kind == EventKind::Tilt) {
            options.accelerometer = true;
        }
    }
    return {};
}

std::string parseTracePath(const std::string& value, Options& options) {
    if (value.empty()) {
        return "expected a file";
    }
    // The file is not opened here, so a path that cannot be written passes this check.
    options.tracePath = value;
    return {};
}

// What a flag's presence sets.
template <bool Options::*member, bool value>
std::string setFlag(const std::string&, Options& options) {
    // The member and its value are template arguments, so each flag gets a plain function that
    // fits Apply. The value is needed because some flags turn a default off, such as --no-led.
    options.*member = value;
    return {};
}

// Applies an option's value (empty for a flag) to the options; returns what was expected when the
// value does not fit, else empty.
using Apply = std::string (*)(const std::string& value, Options& options);

// One option: its name, the form of its value in --help (null for a flag, which takes none), its
// help text and what it does.
struct OptionEntry {
    const char* name;
    // parseOne also uses this to decide whether the option takes a value, so a null here changes
    // the parsing and not just the help.
    const char* argument;
    const char* help;
    Apply apply;
    bool windowed = false;       // matters only in a window
    bool errorNamesLine = false; // script errors point at "FILE:LINE" instead of the option
};

// The order here is the order in --help, apart from the window options, which are listed in a
// second group wherever they stand. A new option needs an entry here and a function of type Apply.
// The texts repeat limits and defaults in words, so a changed limit has to be changed there too.
constexpr OptionEntry kOptions[] = {
    {"--headless", nullptr, "no window; virtual clock, deterministic runs",
     setFlag<&Options::headless, true>},
    {"--frames", "N",
     "close the program after N frame intervals (40 ms each); without it a headless run closes "
     "the program one interval after its last script event, screenshot or memory report",
     parseFrames},
    {"--script", "FILE", "timed input, a line 'FRAME EVENT ARGS...' per event; at most 16 MiB",
     readScript, false, true},
    {"--screen", "WxH", "screen size at rotation 0 (default 240x320)", parseScreen},
    {"--dpi", "N",
     "the screen's logical DPI (default 96): the bars, menus, dialogs and their text are N/96 "
     "times their standard size in pixels, as on a high-resolution handheld",
     parseDpi},
    {"--rotation", "DEG", "display rotation at start: 0, 90, 180 or 270", parseRotation},
    {"--tilt", "X,Y,Z", "give the device an accelerometer reporting this vector", parseTiltVector},
    {"--no-accelerometer", nullptr,
     "leave the accelerometer out of the device, even a game pad's or the mouse's",
     setFlag<&Options::accelerometerRefused, true>},
    {"--no-optical-mouse", nullptr, "leave the optical mouse out of the device",
     setFlag<&Options::opticalMouse, false>},
    {"--no-wheel", nullptr, "leave the wheel key out of the device",
     setFlag<&Options::wheel, false>},
    {"--no-haptics", nullptr, "leave the vibration motor out of the device",
     setFlag<&Options::haptics, false>},
    {"--no-led", nullptr, "leave the LED out of the device", setFlag<&Options::led, false>},
    {"--trace", "FILE", "write the API trace (JSON lines) to FILE", parseTracePath},
    {"--screenshot", "N:FILE.png", "save the screen after frame N (repeatable)", parseScreenshot},
    {"--device-root", "DIR", "host folder that stands for the device's \\", parseDeviceRoot},
    {"--level", "FILE|NAME",
     "play this level: the device shows FILE (or the installed level NAME) as the Level-0.txt "
     "beside the program, wherever the device root is",
     parseLevel},
    {"--fail", "CALL[:N]",
     "make every (or the N-th) call of a platform function fail the way it fails on a device "
     "(repeatable; the calls are listed below)",
     parseFault},
    {"--registry-angle", "VALUE",
     "HKLM\\System\\GDI\\Rotation \"Angle\" as stored, whatever --rotation says: DEGREES or "
     "dword:N (REG_DWORD), sz:TEXT (REG_SZ), binary:HEX (REG_BINARY, 0 to 64 bytes: "
     "binary:5a00), none (missing)",
     parseRegistryAngle},
    {"--memory-report", "N:FILE", "append \"N RESIDENT_BYTES\" to FILE after frame N (repeatable)",
     parseMemoryReport},
    {"--help", nullptr, "print this help and exit", setFlag<&Options::help, true>},
    {"--version", nullptr, "print the program's version and exit",
     setFlag<&Options::version, true>},
    {"--scale", "K", "window pixels per screen pixel (default 2)", parseScale, true},
    {"--mouse-tilt", nullptr, "tilt towards the mouse from the aiming pivot",
     setFlag<&Options::mouseTilt, true>, true},
};

// Builds the device program's command line from what follows "--", with one space between
// arguments and no quotes added. When nothing follows, first equals argc and the line is empty.
std::u16string joinedWide(int first, int argc, const char* const* argv) {
    std::u16string line;
    for (int i = first; i < argc; ++i) {
        if (!line.empty()) {
            line += u' ';
        }
        line += machine::utf16FromUtf8(argv[i]);
    }
    return line;
}

// Names must match whole and in lower case; there are no abbreviations, so "--frame" is unknown.
const OptionEntry* optionNamed(const std::string& name) {
    for (const OptionEntry& option : kOptions) {
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

// One option (and its value); returns the error or empty.
std::string parseOne(int& i, int argc, const char* const* argv, Options& options) {
    std::string argument = argv[i];
    // Only the first equals sign splits, so a value may contain more: "--trace=a=b" names the file
    // "a=b".
    std::size_t equals = argument.find('=');
    // With no equals sign the whole argument is the name, since substr accepts npos as the length.
    std::string name = argument.substr(0, equals);
    const OptionEntry* option = optionNamed(name);
    if (option == nullptr) {
        return "unknown option '" + argument + "' (try --help)";
    }
    std::string value;
    if (option->argument == nullptr) {
        if (equals != std::string::npos) {
            return name + ": takes no value";
        }
    } else if (equals != std::string::npos) {
        // "--level=" gives an empty value, which goes to the option's own check; it is not
        // reported as missing.
        value = argument.substr(equals + 1);
    } else if (i + 1 < argc) {
        // Advances the caller's index, so the value is not parsed as an option next. Whatever
        // follows is taken, even if it starts with dashes: "--trace --headless" traces to a file
        // of that name.
        value = argv[++i];
    } else {
        return name + ": missing value";
    }
    std::string problem = option->apply(value, options);
    // A script error already begins with its file and line, and a prefix would keep editors from
    // finding them.
    if (problem.empty() || option->errorNamesLine) {
        return problem;
    }
    return name + ": " + problem;
}

// --- the help text -------------------------------------------------------------------------------

constexpr std::size_t kHelpWidth = 80;
// Indents the option labels and also the list of calls at the end of the help.
constexpr std::size_t kOptionIndent = 2;

// Gives "--frames N" for an option with a value and just "--headless" for a flag. helpText
// measures and prints the same label, so the columns line up.
std::string label(const OptionEntry& option) {
    return std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
}

// The words of text in lines of at most kHelpWidth, the first after first, the others indented.
std::string wrapped(const std::string& text, std::string first, std::size_t indent) {
    std::string result;
    std::string line = std::move(first);
    bool lineHasWords = false;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        // The 1 is the space before the word. A line without words takes its first word whatever
        // its length, so a word wider than the line overflows instead of leaving an empty line.
        if (lineHasWords && line.size() + 1 + word.size() > kHelpWidth) {
            result += line + "\n";
            // Later lines start under the text, not under the label that the first line began
            // with.
            line = std::string(indent, ' ');
            lineHasWords = false;
        }
        line += (lineHasWords ? " " : "") + word;
        lineHasWords = true;
    }
    return result + line + "\n";
}

std::string faultableCallList() {
    std::string list;
    // Taken from the table of names itself, so the help follows when a call is added there.
    for (const char* call : machine::kFaultableCallNames) {
        list += (list.empty() ? "" : ", ") + std::string(call);
    }
    return list;
}

std::string helpText() {
    std::size_t column = 0;
    for (const OptionEntry& option : kOptions) {
        // The help texts start two spaces after the longest label. With "--screenshot N:FILE.png",
        // 23 characters long, that is column 2 + 23 + 2 = 27, leaving 53 for the text.
        column = std::max(column, kOptionIndent + label(option).size() + 2);
    }
    std::string text = "usage: vantrel [options] [-- program arguments]\n" +
                       wrapped("Runs the game on the emulated handheld: in a window when there is "
                               "a display, else headless.",
                               "", 0) +
                       "\n";
    // Two passes over the table: general options first, then those for a window under their own
    // heading.
    for (bool windowed : {false, true}) {
        text += windowed ? "in a window:\n" : "";
        for (const OptionEntry& option : kOptions) {
            if (option.windowed == windowed) {
                std::string first = std::string(kOptionIndent, ' ') + label(option);
                // Pads the label with spaces up to the shared column. It never cuts one, as the
                // column was measured over the same labels.
                first.resize(column, ' ');
                text += wrapped(option.help, first, column);
            }
        }
    }
    return text + "\ncalls that --fail can make fail:\n" +
           wrapped(faultableCallList(), std::string(kOptionIndent, ' '), kOptionIndent);
}

} // namespace

// On failure the options keep what was applied before the bad argument, so a caller must not use
// them then. Index 0 is skipped as the program's name.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        // Seen only where an option could start; a "--" that follows an option still waiting for
        // its value is taken as that value.
        if (std::string(argv[i]) == "--") {
            options.commandLine = joinedWide(i + 1, argc, argv);
            break;
        }
        std::string problem = parseOne(i, argc, argv, options);
        if (!problem.empty()) {
            error = problem;
            return false;
        }
    }
    // Refused whatever --tilt or the script says, in any order.
    if (options.accelerometerRefused) {
        options.accelerometer = false;
    }
    return true;
}

const char* usage() {
    // Static, so the returned pointer stays valid for the rest of the run. The text is built on
    // the first call, and runs without --help never pay for it.
    static const std::string text = helpText();
    return text.c_str();
}

} // namespace emulator
