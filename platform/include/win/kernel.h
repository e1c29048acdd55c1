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
// Copies the module's full path with its terminator and returns its length. A path that does not
// fit is cut to size characters without a terminator, and the result is size. 0 for an unknown
// module, for size 0, and when the program's path has no device form.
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

// --- Processes, MessageBeep, library loader ------------------------------------------------------

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Accepted for the API's shape; the device ignores it and callers pass null.
typedef struct _STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW;

// Starts the program at the absolute device path applicationName with commandLine as its one
// argument (none when null or empty) and returns at once; the new process runs beside the caller.
// The command line is writable, as on every Windows, whose system may change it while starting.
// On success processInformation holds a process and a thread handle for CloseHandle. Fails (FALSE,
// record zeroed) when the program is missing, not executable or cannot be started. The device
// takes no environment or working folder, so those are ignored, as are the attributes and flags.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// Sound types; 0xFFFFFFFF is the simple beep.
#define MB_OK 0x00000000u

// Plays the sound for type; always succeeds.
BOOL MessageBeep(UINT type);

typedef INT_PTR (*FARPROC)();

// Reasons a library's entry point is called with.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Loads the library at an absolute device path; null when it is missing or cannot be loaded.
// Loading one library twice gives the same handle and needs two FreeLibrary calls. The entry
// point is not called here: the caller that plays the device loader's part calls it.
HMODULE LoadLibraryW(LPCWSTR fileName);
// The library's own export of that name (not one of its dependencies'); null when there is none
// or when procName is an ordinal, which this loader does not support.
FARPROC GetProcAddress(HMODULE module, LPCWSTR procName);
// FALSE when module is not a loaded library.
BOOL FreeLibrary(HMODULE module);

// The performance counter counts microseconds of the device clock.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Gives the processor away; Sleep(0) only yields.
void Sleep(DWORD milliseconds);
