// vantrel-level: the level maker's commands. Parses the command line and hands over to one of
// them; see usage() for what each does.
#include "machine/StandardOutput.h"
#include "tools/level/Check.h"
#include "tools/level/Convert.h"
#include "tools/level/Play.h"
#include "tools/level/Preview.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Also the exit code when standard output fails, so it does not stand for a wrong command line
// alone.
constexpr int kBadUsage = 2;

// The raw string is printed as it stands, so its line breaks and indentation are the layout on the
// screen. It repeats facts the code holds elsewhere, such as the marks in shownColor and the exit
// codes, and has to change with them.
const char* usage() {
    return R"(Usage: vantrel-level check FILE
       vantrel-level convert [--to-utf8] IN OUT
       vantrel-level preview [--screen WxH] FILE OUT.png
       vantrel-level play FILE
       vantrel-level --help | --version

Checks, converts, previews and plays Vantrel level files. The game reads Level-0.txt
beside its program: UTF-16LE text, entries "tag x y colour" ended by CR or ';', a
first-line '#' comment; see vantrel-level(1). Write a level as UTF-8 text, convert it,
check it, preview or play it, and play it in the game with 'vantrel --level FILE'.

Commands:
  check FILE       list each entry with its line, tag, position and colour and what the
                   game makes of it: a bubble, or why not (fields missing, colour outside
                   0..7, a position that is not finite, a comment, cut at the 63rd unit).
                   Then the bubble count, the colours and the launcher's colour, and
                   warnings: bubbles that overlap (on each line involved), reach outside
                   the field, lie below the launcher line, that nothing holds to the
                   ceiling, or so many that the game's draw list of 100 entries has no
                   room left for the aim marks or the launcher.
  convert IN OUT   write UTF-8 text IN, with any line ends, as the level OUT: UTF-16LE,
                   CR LF, no byte-order mark (one at the start of IN is dropped). Refuses,
                   naming the line, a NUL character, bytes that are not UTF-8, a level
                   over 32768 bytes, or an IN that is a level already; warns of entries
                   the game cuts at the 63rd unit.
  preview FILE OUT.png
                   write the field as the game draws it in its first frame: the game runs
                   headless on an emulated device with FILE as its level.
  play FILE        start the game in a window on FILE (a game already running keeps
                   its level: close it first).

check, preview and play refuse a FILE that is still UTF-8 or ASCII text, with "convert
it first": a file without a zero byte can give no bubble as a level, since every digit,
space and line end of the game's form has one.

Colours:
  0 dark grey ring   1 blue dot         2 green plus       3 cyan cross
  4 red minus        5 purple triangle  6 yellow bar       7 light grey diamond

Options:
  --to-utf8        convert the level IN back to UTF-8 text with LF line ends; refuses a
                   CR or LF alone (it would come back as CR LF), a byte-order mark at the
                   start (it would not come back), a NUL, a lone surrogate, an odd
                   number of bytes or an IN that is UTF-8 text already
  --screen WxH     preview on a screen of W x H pixels (default 240x320)
  --help           show this help and exit
  --version        show the version and exit

Exit status:
  0  done; for check: the file gives at least one bubble; for play: the game's own
  1  check: no bubble, or a text not converted; convert: refused, nothing written;
     preview: a text not converted, or the game's run failed; play: a text not converted
  2  a wrong command or option, a file that cannot be read or written; play: no display
)";
}

// The command is filled in by runProgram, the rest by parseArguments, which needs the command to
// decide which options it accepts.
struct CommandLine {
    std::string command;
    std::vector<std::string> operands;
    bool toUtf8 = false;
    std::string screen;
    bool help = false;
};

// Hands back the exit code so that a caller can report and return in one expression.
int badUsage(const std::string& problem) {
    std::cerr << "vantrel-level: " << problem << " (see 'vantrel-level --help')\n";
    return kBadUsage;
}

// The options after the command; empty, or what is wrong.
std::string parseArguments(int argc, char** argv, CommandLine& line) {
    bool operandsOnly = false;
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        // Without a '=' find gives npos, and substr then takes the whole argument as the name.
        std::string name = argument.substr(0, argument.find('='));
        // A lone "-" and an empty argument are operands too, being shorter than two characters.
        if (operandsOnly || argument.size() < 2 || argument[0] != '-') {
            line.operands.push_back(argument);
        } else if (argument == "--") {
            // The "--" itself is dropped: "check -- -a.txt" leaves the single operand "-a.txt".
            operandsOnly = true;
        } else if (argument == "--help") {
            // The loop goes on, so a wrong option after --help is still reported instead of the
            // help.
            line.help = true;
        } else if (argument == "--to-utf8" && line.command == "convert") {
            line.toUtf8 = true;
        } else if (name == "--screen" && line.command == "preview") {
            if (name.size() < argument.size()) {
                // In "--screen=320x240" the name is 8 characters long, so the value starts at
                // index 9.
                line.screen = argument.substr(name.size() + 1);
            } else if (i + 1 < argc) {
                // Steps over the value so that the loop does not take it for an operand. Whatever
                // comes next is taken, even a word that starts with '-'.
                line.screen = argv[++i];
            } else {
                return "--screen needs a size, such as 320x240";
            }
        } else {
            // An option that belongs to another command ends here as well, such as --to-utf8 after
            // check.
            return "unknown option '" + argument + "' for " + line.command;
        }
    }
    return {};
}

// Empty when this program cannot tell where it is, rather than a bare name that would resolve in
// the current folder and run whatever lies there.
std::string besideThisProgram(const std::string& name) {
    std::error_code failed;
    // Linux keeps the running executable's real path in this link, so the folder is right even
    // when the program was started through PATH or a symbolic link. From /usr/bin/vantrel-level
    // the name "vantrel" gives /usr/bin/vantrel.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    return failed ? std::string{} : (self.parent_path() / name).string();
}

// Operands are counted here, since parseArguments accepts any number of them. Preview is what
// remains after the three tests, which holds because runProgram lets only four commands through; a
// new command needs its own test above that point.
int runCommand(const CommandLine& line) {
    const std::vector<std::string>& files = line.operands;
    if (line.command == "check") {
        return files.size() == 1 ? level_tool::checkLevel(files[0], std::cout, std::cerr)
                                 : badUsage("check takes one FILE");
    }
    if (line.command == "convert") {
        if (files.size() != 2) {
            return badUsage("convert takes IN and OUT");
        }
        return line.toUtf8 ? level_tool::convertToUtf8(files[0], files[1], std::cerr)
                           : level_tool::convertToLevel(files[0], files[1], std::cerr);
    }
    if (line.command == "play") {
        return files.size() == 1
                   ? level_tool::playLevel(besideThisProgram("vantrel"), files[0], std::cerr)
                   : badUsage("play takes one FILE");
    }
    if (files.size() != 2) {
        return badUsage("preview takes FILE and OUT.png");
    }
    // The braces fill PreviewRequest by position: program, level, picture, screen. All four are
    // strings, so a swapped pair would still compile.
    return level_tool::previewLevel({besideThisProgram("vantrel"), files[0], files[1], line.screen},
                                    std::cerr);
}

int runProgram(int argc, char** argv) {
    if (argc < 2) {
        return badUsage("no command");
    }
    std::string first = argv[1];
    if (first == "--help") {
        std::cout << usage();
        return 0;
    }
    if (first == "--version") {
        // VANTREL_VERSION has to be a string literal, as it is joined to its neighbours at compile
        // time.
        std::cout << "vantrel-level " VANTREL_VERSION "\n";
        return 0;
    }
    if (first != "check" && first != "convert" && first != "preview" && first != "play") {
        // An empty first argument is reported as an unknown command: first[0] of an empty string
        // is the null character, not '-'.
        return badUsage((first[0] == '-' ? "unknown option '" : "unknown command '") + first + "'");
    }
    CommandLine line;
    line.command = first;
    std::string problem = parseArguments(argc, argv, line);
    if (!problem.empty()) {
        return badUsage(problem);
    }
    // Tested before runCommand counts the operands, so "check --help" works without a FILE.
    if (line.help) {
        std::cout << usage();
        return 0;
    }
    return runCommand(line);
}

// What went to standard output must have reached it: a report nobody received is no success.
int delivered(int exitCode) {
    // A failed output overrides the command's own result, whether that was 0 or 1.
    std::string error;
    if (!machine::standardOutputWritten(error)) {
        std::cerr << "vantrel-level: standard output: " << error << '\n';
        return kBadUsage;
    }
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write fails with EFBIG and is reported, as a full disk is.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command has finished writing by the time delivered looks at the output. A play that
    // starts the game never gets back here, so the exit status is then the game's own.
    return delivered(runProgram(argc, argv));
}
