// Kernel services: module name, files, processes, the performance counter, Sleep, MessageBeep.
#pragma once

#include "types.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#define INVALID_FILE_SIZE static_cast<DWORD>(0xFFFFFFFF)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define OPEN_EXISTING 3u

BOOL CloseHandle(HANDLE handle);

// (further declarations are added by the areas that implement them)
