/*
 * Checks that MessageBeep is traced on every call but rings the bell only when stderr is a
 * terminal and the clock runs in real mode. beepTwice swaps stderr for a pseudo-terminal or a
 * temporary file, beeps, collects what arrived and then checks the trace. Stderr and the clock
 * mode belong to the whole process, so both are put back before it returns.
 */
#include "machine/Clock.h"
#include "tests/support/TraceCapture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A pseudo-terminal's two ends, when the machine can open one (a minimal container may lack
// /dev/pts).
struct Terminal {
    int source = -1;
    int target = -1;
    // Either end may still be -1 when open failed partway, so only the ends that were really
    // opened are closed.
    ~Terminal() {
        for (int end : {source, target}) {
            if (end >= 0) {
                close(end);
            }
        }
    }
    bool open() {
        // The far end can be opened only after grantpt and unlockpt have succeeded. O_NOCTTY keeps
        // the terminal from becoming the test process's controlling terminal.
        source = posix_openpt(O_RDWR | O_NOCTTY);
        if (source < 0 || grantpt(source) != 0 || unlockpt(source) != 0) {
            return false;
        }
        const char* name = ptsname(source);
        target = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
        return target >= 0;
    }
};

// Puts a terminal's far end (or a plain file) in place of stderr for the test's duration.
class StderrReplacement {
  public:
    explicit StderrReplacement(const Terminal* terminal) {
        if (terminal != nullptr) {
            // The source end is borrowed from the Terminal, which must outlive this object; the
            // target is a duplicate that the destructor may close.
            source = terminal->source;
            target = dup(terminal->target);
        } else {
            std::FILE* file = std::tmpfile();
            // The duplicate keeps the temporary file alive after fclose has closed the original
            // descriptor.
            target = dup(fileno(file));
            std::fclose(file);
        }
        EXPECT_GE(target, 0);
        // The real stderr must be saved before dup2 replaces it, or the destructor would have
        // nothing to restore.
        saved = dup(STDERR_FILENO);
        dup2(target, STDERR_FILENO);
    }
    ~StderrReplacement() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(target);
    }

    // What reached stderr.
    std::string written() {
        std::string text;
        int from = source >= 0 ? source : target;
        // Duplicated descriptors share one file position, which writing has moved to the end, so a
        // file must be rewound before it is read. A terminal's output is read at its other end
        // instead.
        if (source < 0) {
            lseek(target, 0, SEEK_SET);
        }
        char buffer[64];
        pollfd ready{from, POLLIN, 0};
        // The zero timeout takes only what has already arrived, so a silent terminal does not
        // block the test. A plain file always polls as ready, and there the empty read at its end
        // stops the loop.
        while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
            ssize_t got = read(from, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

  private:
    int source = -1;
    int target = -1;
    int saved = -1;
};

// Beeps twice with stderr on the terminal (a plain file without one) and returns what reached it;
// both beeps are traced whatever happens to the sound.
std::string beepTwice(machine::ClockMode mode, const Terminal* terminal) {
    testing_support::TraceCapture capture(testing_support::TraceCapture::Times::kKept);
    const std::vector<std::string>& trace = capture.lines();
    machine::setClockMode(mode);
    std::string sound;
    {
        // The inner scope puts the real stderr back before the checks on the trace below.
        StderrReplacement stderrReplacement(terminal);
        EXPECT_TRUE(MessageBeep(MB_OK));
        EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
        sound = stderrReplacement.written();
    }
    machine::setClockMode(machine::ClockMode::Virtual);
    EXPECT_EQ(trace.size(), 2u);
    // A failed EXPECT does not stop the function, so the size is tested again before the lines are
    // indexed.
    if (trace.size() == 2) {
        EXPECT_NE(trace[0].find(R"("call":"MessageBeep","args":[0]})"), std::string::npos);
        EXPECT_NE(trace[1].find(R"("call":"MessageBeep","args":[4294967295]})"), std::string::npos);
    }
    return sound;
}

TEST(MessageBeepTest, IsTracedAndSilentWhenStderrIsNoTerminal) {
    EXPECT_EQ(beepTwice(machine::ClockMode::Real, nullptr), "");
}

TEST(MessageBeepTest, RingsTheBellAtATerminalOnlyForAWindowedSession) {
    Terminal terminal;
    if (!terminal.open()) {
        GTEST_SKIP() << "this machine cannot open a pseudo-terminal (no /dev/pts?)";
    }
    // Both runs share one terminal. Reading the two bells here empties it, so the headless run
    // starts with nothing waiting.
    EXPECT_EQ(beepTwice(machine::ClockMode::Real, &terminal), "\a\a") << "windowed";
    EXPECT_EQ(beepTwice(machine::ClockMode::Virtual, &terminal), "") << "headless";
}

} // namespace
