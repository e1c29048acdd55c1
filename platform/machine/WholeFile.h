// Writing an output file whole or not at all, for every program of the project that writes one
// (the emulator's screenshots and reports, the level tool's conversions). A regular file gets its
// bytes through a new file beside it, which takes the name only once they are all written: a full
// disk, a file-size limit or a failed write leaves the old file as it was and nothing beside it.
// The new file keeps the mode (and, where the system allows, the owner) of the one it replaces,
// and a file the user could not write is refused, as cp refuses it. A link is written at its
// target, as cp writes; in a sticky folder that everyone may write (such as /tmp), a link that
// belongs neither to the user nor to the folder's owner is not followed, whatever the machine's
// own protection says. Anything else (a terminal, a pipe, /dev/null) is written as it is.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace machine {

enum class WriteMode { Replace, Append };

// False, with the reason in words in error, when path was not written; it is then as it was.
// Append adds bytes after what the file holds.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error,
                    WriteMode mode = WriteMode::Replace);

// A log that is written as it goes, so that a program that dies keeps what it wrote, cannot be
// written whole; it is opened (emptied) in place, with the same rules for modes and links. Null,
// with the reason in error, when it cannot be.
std::FILE* openStreamedFile(const std::string& path, std::string& error);

} // namespace machine
