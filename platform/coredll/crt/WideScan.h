// The device C runtime's swscanf, by its own rules on every host: the device's swscanf and the
// desktop build's stand-in for it both read through this.
#pragma once

#include <windows.h>

#include <cstdarg>

namespace coredll {

// What swscanf returns: the number of fields assigned, or EOF when the input ended before the
// first conversion completed.
int scanWide(const WCHAR* input, const WCHAR* format, va_list arguments);

} // namespace coredll
