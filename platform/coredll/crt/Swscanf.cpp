/*
 * Wraps the variable arguments in a va_list for scanWide, which does the scanning.
 */
#include "WideScan.h"

int swscanf(const WCHAR* input, const WCHAR* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int assigned = coredll::scanWide(input, format, arguments);
    va_end(arguments);
    return assigned;
}
