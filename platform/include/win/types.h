// Basic Windows types with the device's sizes: WCHAR is a 16-bit code unit, LONG and DWORD 32-bit.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

// Wide literals are UTF-16, as on the device.
#define TEXT(quote) u##quote
#define _T(quote) u##quote

// A distinct 16-bit type whatever the host's wchar_t is, so u"" literals fit it without a cast,
// while L"" literals and the host's wchar_t functions do not.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef char CHAR;
typedef const char* LPCSTR;

typedef std::int32_t BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
// Fixed at 32 bits because a plain long is 64 bits wide on many 64-bit hosts, which would change
// the layout of RECT, POINT and other records.
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef std::int32_t INT;
typedef std::uint32_t UINT;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::int32_t HRESULT;
typedef WORD ATOM;
typedef DWORD COLORREF;
typedef float FLOAT;

// Message parameters and results are as wide as a pointer, so a pointer passed through them
// survives on a 64-bit host.
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::uintptr_t ULONG_PTR;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef LONG* PLONG;

#define FALSE 0
#define TRUE 1

// Distinct handle types, so that handing one kind where another is expected does not compile.
#define VANTREL_DECLARE_HANDLE(name)                                                               \
    struct name##__ {                                                                              \
        int unused;                                                                                \
    };                                                                                             \
    typedef struct name##__* name
typedef void* HANDLE;
VANTREL_DECLARE_HANDLE(HWND);
VANTREL_DECLARE_HANDLE(HINSTANCE);
VANTREL_DECLARE_HANDLE(HKEY);
VANTREL_DECLARE_HANDLE(HICON);
VANTREL_DECLARE_HANDLE(HCURSOR);
VANTREL_DECLARE_HANDLE(HBRUSH);
VANTREL_DECLARE_HANDLE(HMENU);
VANTREL_DECLARE_HANDLE(HDC);
VANTREL_DECLARE_HANDLE(HBITMAP);
VANTREL_DECLARE_HANDLE(HACCEL);
VANTREL_DECLARE_HANDLE(HRSRC);
VANTREL_DECLARE_HANDLE(HGLOBAL);
// The same type as HINSTANCE, so the two mix without a cast.
typedef HINSTANCE HMODULE;
// Untyped, so an HBITMAP converts to it implicitly, but the way back needs a cast.
typedef void* HGDIOBJ;

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

// QuadPart overlays both halves; LowPart is its low 32 bits only on a little-endian host.
typedef union _LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
} LARGE_INTEGER;

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;

// Carries a 16-bit number in a pointer that must not be dereferenced; the WORD cast drops higher
// bits, so 0x10005 becomes 5.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True for values up to 0xFFFF, null included; anything above is taken as a real string pointer.
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)
#define LOWORD(l) (static_cast<WORD>(static_cast<ULONG_PTR>(l) & 0xffff))
// The mask also removes sign-extended bits: -1 gives 0xFFFF, so a signed half needs a cast to
// SHORT.
#define HIWORD(l) (static_cast<WORD>((static_cast<ULONG_PTR>(l) >> 16) & 0xffff))
// Red lands in the lowest byte: RGB(0x12, 0x34, 0x56) is 0x00563412, the reverse of an XRGB
// pixel's order.
#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) |                                                \
                           (static_cast<WORD>(static_cast<BYTE>(g)) << 8) |                        \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))

#define S_OK static_cast<HRESULT>(0)
// Failure codes have the top bit set, so 0x80004005 is negative as an HRESULT.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define MAX_PATH 260
