#include "platform/machine/Clock.h"
#include "platform/machine/Trace.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Puts a terminal (or a plain file) in place of stderr for the test's duration.
class StderrReplacement {
  public:
    explicit StderrReplacement(bool terminal) {
        if (terminal) {
            source = posix_openpt(O_RDWR | O_NOCTTY);
            EXPECT_GE(source, 0);
            EXPECT_EQ(grantpt(source), 0);
            EXPECT_EQ(unlockpt(source), 0);
            target = open(ptsname(source), O_RDWR | O_NOCTTY);
        } else {
            std::FILE* file = std::tmpfile();
            target = dup(fileno(file));
            std::fclose(file);
        }
        EXPECT_GE(target, 0);
        saved = dup(STDERR_FILENO);
        dup2(target, STDERR_FILENO);
    }
    ~StderrReplacement() {
        dup2(saved, STDERR_FILENO);
        close(saved);
        close(target);
        if (source >= 0) {
            close(source);
        }
    }

    // What reached stderr.
    std::string written() {
        std::string text;
        int from = source >= 0 ? source : target;
        if (source < 0) {
            lseek(target, 0, SEEK_SET);
        }
        char buffer[64];
        pollfd ready{from, POLLIN, 0};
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

struct BeepCase {
    const char* name;
    machine::ClockMode mode;
    bool terminal;
    const char* expectedSound;
};

TEST(MessageBeepTest, IsTracedEverywhereAndRingsTheBellOnlyForAWindowedSessionAtATerminal) {
    const BeepCase cases[] = {
        {"windowed, terminal", machine::ClockMode::Real, true, "\a\a"},
        {"windowed, redirected", machine::ClockMode::Real, false, ""},
        {"headless, terminal", machine::ClockMode::Virtual, true, ""},
    };
    for (const BeepCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> trace;
        machine::setTraceSink([&](const std::string& line) { trace.push_back(line); });
        machine::setClockMode(c.mode);
        std::string sound;
        {
            StderrReplacement stderrReplacement(c.terminal);
            EXPECT_TRUE(MessageBeep(MB_OK));
            EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
            sound = stderrReplacement.written();
        }
        machine::setClockMode(machine::ClockMode::Virtual);
        machine::setTraceSink(nullptr);
        EXPECT_EQ(sound, c.expectedSound);
        ASSERT_EQ(trace.size(), 2u);
        EXPECT_NE(trace[0].find(R"("call":"MessageBeep","args":[0]})"), std::string::npos);
        EXPECT_NE(trace[1].find(R"("call":"MessageBeep","args":[4294967295]})"), std::string::npos);
    }
}

} // namespace
