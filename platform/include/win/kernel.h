// Kernel services: module name, files, processes, the performance counter, Sleep, MessageBeep.
#pragma once

#include "types.h"

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
#define INVALID_FILE_SIZE static_cast<DWORD>(0xFFFFFFFF)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define OPEN_EXISTING 3u

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

BOOL CloseHandle(HANDLE handle);

// Module name. The program's own module is the only one known by name here: a null name gives it.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// Copies the module's full path (at most size - 1 characters, always terminated when size > 0);
// returns the characters copied, size when the name was cut short, 0 for an unknown module.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// Files, read-only: GENERIC_READ with OPEN_EXISTING on a regular file; anything else fails with
// INVALID_HANDLE_VALUE. The handle is closed with CloseHandle.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
// The low 32 bits of the size (the high ones into *sizeHigh when given); INVALID_FILE_SIZE for a
// handle that is not an open file.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Reads up to bytesToRead bytes from the file position on; *bytesRead (when given) is the count.
// At the end of the file it succeeds with 0 bytes. Overlapped reads are not supported.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);

// (further declarations are added by the areas that implement them)
