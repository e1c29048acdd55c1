// How the device's file system maps onto the host: the Windows path \a\b is <device root>/a/b.
// The emulator (and tests) set the device root and may override the module file name.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace coredll {

// Host folder that stands for the device's "\"; default "/".
void setDeviceRoot(const std::string& hostFolder);
const std::string& deviceRoot();

// The host path for an absolute Windows path ("\a\b" or "\\a\\b"); none for a relative path, an
// empty one, or one with a ".." component (nothing may reach outside the device root). Names are
// case-insensitive, as on the device (ASCII letters): each component is the host entry of that
// name, else the one that differs from it only in case (of several, the first in byte order),
// else the name as given. A placed
// file's path gives its host file.
std::optional<std::string> hostPathFor(const WCHAR* windowsPath);

// Makes the device's file at windowsPath (absolute) the host file hostFile, wherever the device
// root is, as a card slot shows a card's file: the emulator places a file the user names where
// the program looks for it. Names match as the device's file system matches them, ignoring the
// case of ASCII letters. An empty hostFile removes the placement.
void placeFile(const std::u16string& windowsPath, const std::string& hostFile);
// The placed host file; empty when none is placed.
std::string placedHostFile();

// The program's module file name as GetModuleFileNameW reports it. By default it is the real
// executable's host path with '/' turned into '\', which the default device root maps back onto
// the real folder, so files beside the executable are found; empty when the device's path form
// cannot carry that path (a backslash in a name, a name that is not UTF-8). Setting an empty name
// restores the default.
void setModuleFileName(const std::u16string& windowsPath);
const std::u16string& moduleFileName();

} // namespace coredll
