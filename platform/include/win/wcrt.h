// The C runtime's wide formatted output and input, with the device's meaning: %s and %c take WCHAR
// strings and characters (swprintf also takes narrow ones as %hs and %hc), and l on an integer
// conversion means 32 bits, as LONG is on the device. Numbers are written and read in the "C"
// locale.
#pragma once

#include "types.h"

// Writes at most count units, the terminator included. Returns the units written without the
// terminator, or -1 when the text does not fit or the format is not understood; the buffer then
// holds an empty string (when count > 0). %n is not supported.
int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...);

// Returns the number of fields assigned, or EOF (-1) when the input ended before the first
// conversion was completed.
int swscanf(const WCHAR* input, const WCHAR* format, ...);
