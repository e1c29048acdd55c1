// Level files as the device keeps them, for the tests, fuzzers and benchmarks that write one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace testing_support {

// The text as UTF-16LE bytes, without a byte order mark.
std::string utf16le(std::u16string_view text);
// Each byte of the text as one UTF-16LE unit (ASCII in, the device's level text out).
std::string utf16le(std::string_view text);

// Rows of touching bubbles from the ceiling down, so that shots land, clusters fall and restarts
// come; each bubble's colour index is the next colour() gives.
std::string denseLevel(int rows, const std::function<int()>& colour);

} // namespace testing_support
