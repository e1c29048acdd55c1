// Whole files in, with a reason in words when that fails (machine/WholeFile.h writes them).
#pragma once

#include <cstddef>
#include <string>

namespace level_tool {

enum class ReadResult { Read, TooLarge, Failed };
// A level is read as the game reads it, from a regular file only; text may come from a pipe.
enum class Source { Text, Level };

// Reads the file whole into bytes, unless it holds more than limit bytes: TooLarge, with its size
// in words in error ("40000 bytes"). Failed, with the reason in error, when it cannot be read.
ReadResult readFile(const std::string& path, std::size_t limit, std::string& bytes,
                    std::string& error, Source source);

} // namespace level_tool
