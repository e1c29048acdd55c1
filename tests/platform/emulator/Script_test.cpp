/*
 * Checks how script text becomes a list of events, one per line, each with its frame, its source
 * line and the arguments its kind uses. Good scripts go through a helper that returns the events;
 * bad ones must fail with a message that starts with the line number and what was expected there.
 */
#include "emulator/Script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace emulator {
namespace {

// A failed parse is recorded here without stopping the test, so callers check the number of events
// before they index into the result.
std::vector<ScriptEvent> parsed(const std::string& text) {
    std::vector<ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(parseScript(text, events, error)) << error;
    return events;
}

TEST(Script, ReadsEveryEventWithItsArguments) {
    // Besides the events, the text covers a comment line, a comment after an event, a blank line,
    // a CRLF ending and a last line with no line break. Two events share frame 7, so frame numbers
    // may repeat.
    std::vector<ScriptEvent> events = parsed("# warm-up\n"
                                             "0 key RETURN\n"
                                             "1 key 65   # a key by its code\n"
                                             "\n"
                                             "2 wheel up\r\n"
                                             "3 ctrl q\n"
                                             "4 tap 120 -3\n"
                                             "5 tilt 0.5 -1 nan\n"
                                             "6 rotate 270\n"
                                             "7 deactivate\n"
                                             "7 activate\n"
                                             "8 softkey right\n"
                                             "9 menu about\n"
                                             "10 dialog ok\n"
                                             "11 dialog close\n"
                                             "12 close");
    ASSERT_EQ(events.size(), 14u);
    EXPECT_EQ(events[0].kind, EventKind::Key);
    EXPECT_EQ(events[0].virtualKey, 0x0Du);
    EXPECT_EQ(events[0].scanCode, 0x1Cu);
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[1].virtualKey, 65u);
    // A key given by its code has no scan code, even where the key table has one for it: 65 is
    // 'A'.
    EXPECT_EQ(events[1].scanCode, 0u);
    EXPECT_EQ(events[2].kind, EventKind::Wheel);
    EXPECT_EQ(events[2].direction, -1);
    EXPECT_EQ(events[3].kind, EventKind::Ctrl);
    // The letter was written in lower case; the event holds the upper-case virtual key.
    EXPECT_EQ(events[3].virtualKey, static_cast<std::uint32_t>('Q'));
    EXPECT_EQ(events[4].x, 120);
    EXPECT_EQ(events[4].y, -3);
    EXPECT_EQ(events[5].tilt[0], 0.5f);
    EXPECT_EQ(events[5].tilt[1], -1.0f);
    // NaN is unequal to itself, so it needs isnan in place of a comparison.
    EXPECT_TRUE(std::isnan(events[5].tilt[2]));
    EXPECT_EQ(events[6].degrees, 270);
    EXPECT_EQ(events[7].kind, EventKind::Deactivate);
    EXPECT_EQ(events[8].kind, EventKind::Activate);
    EXPECT_EQ(events[9].softKey, 1);
    EXPECT_EQ(events[10].label, "about");
    EXPECT_EQ(events[11].kind, EventKind::DialogOk);
    EXPECT_EQ(events[12].kind, EventKind::DialogClose);
    EXPECT_EQ(events[13].kind, EventKind::Close);
    EXPECT_EQ(events[13].frame, 12);
}

TEST(Script, RejectsBadLinesNamingTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"x key RETURN", "line 1: expected a frame number"},
        {"-1 close", "line 1: expected a frame number"},
        {"1000000001 close", "line 1: expected a frame number"},
        {"5", "line 1: expected an event"},
        {"# fine\n5 jump", "line 2: unknown event 'jump'"},
        {"1 key ESCAPE", "line 1: expected key NAME"},
        {"1 key 256", "line 1: expected key NAME"},
        {"1 key", "line 1: expected key NAME"},
        {"1 wheel left", "line 1: expected wheel up|down"},
        {"1 ctrl QQ", "line 1: expected ctrl LETTER"},
        {"1 ctrl 1", "line 1: expected ctrl LETTER"},
        {"1 tap 10", "line 1: expected tap X Y"},
        {"1 tap 1.5 2", "line 1: expected tap X Y"},
        {"1 tilt 1 2", "line 1: expected tilt X Y Z"},
        {"1 tilt 1 2 z", "line 1: expected tilt X Y Z"},
        {"1 rotate 45", "line 1: expected rotate 0|90|180|270"},
        {"1 softkey middle", "line 1: expected softkey left|right"},
        {"1 menu", "line 1: expected menu ITEM"},
        {"1 dialog cancel", "line 1: expected dialog ok|close"},
        {"1 close now", "line 1: expected close with nothing after it"},
        {"9 close\n3 close", "line 2: frame 3 comes after frame 9"},
        {"1 \x01\xff", "line 1: unknown event '?"
                       "?'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(parseScript(c.text, events, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " -> " << error;
    }
}

TEST(Script, EmptyAndCommentOnlyScriptsHaveNoEvents) {
    EXPECT_TRUE(parsed("").empty());
    // A line of blanks or an indented comment is skipped, not reported as a missing frame number.
    EXPECT_TRUE(parsed("\n  # nothing\n\t\n").empty());
}

} // namespace
} // namespace emulator
