#include "FileSystem.h"

#include "ProgramPath.h"
#include "machine/CaseFold.h"
#include "machine/Utf.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace coredll {
namespace {

std::string root = "/";
std::u16string moduleName;

struct PlacedFile {
    std::vector<std::string> components; // of its device path
    std::string hostFile;
};
std::optional<PlacedFile> placed;

// The real executable's host path in the device's form, '/' turned into '\'; empty when that form
// cannot carry it, rather than naming another file: a name with a backslash (the device reads it
// as a separator), one that is not UTF-8 (it would come back as another name), or a path too long
// to read whole.
std::u16string executableWindowsPath() {
    std::string path = hostProgramPath();
    std::u16string windowsPath = machine::utf16FromUtf8(path);
    if (path.find('\\') != std::string::npos || machine::utf8FromUtf16(windowsPath) != path) {
        return {};
    }
    for (char16_t& c : windowsPath) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return windowsPath;
}

// Splits at backslashes and slashes, dropping empty and "." components.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + '\\') {
        if (c == '\\' || c == '/') {
            if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// The entry of the host folder that the device's name stands for: the name itself when the folder
// holds it, else the one that differs from it only in case (of several, the first in byte order),
// else the name as given (a file about to be made).
std::string hostNameIn(const std::string& folder, const std::string& name) {
    std::error_code error;
    if (std::filesystem::exists(folder + '/' + name, error)) {
        return name;
    }
    const std::string folded = machine::foldCase(name);
    std::string found;
    for (std::filesystem::directory_iterator at(folder.empty() ? "/" : folder, error), end;
         !error && at != end; at.increment(error)) {
        const std::string candidate = at->path().filename().string();
        if (machine::foldCase(candidate) == folded && (found.empty() || candidate < found)) {
            found = candidate;
        }
    }
    return found.empty() ? name : found;
}

void appendName(std::string& path, const std::string& name) {
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
}

bool sameName(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) {
                          return machine::foldCase(x) == machine::foldCase(y);
                      });
}

} // namespace

void placeFile(const std::u16string& windowsPath, const std::string& hostFile) {
    if (hostFile.empty()) {
        placed.reset();
        return;
    }
    placed = PlacedFile{components(machine::utf8FromUtf16(windowsPath)), hostFile};
}

std::string placedHostFile() {
    return placed ? placed->hostFile : std::string();
}

void setDeviceRoot(const std::string& hostFolder) {
    root = hostFolder.empty() ? "/" : hostFolder;
}

const std::string& deviceRoot() {
    return root;
}

void setModuleFileName(const std::u16string& windowsPath) {
    moduleName = windowsPath;
}

const std::u16string& moduleFileName() {
    if (moduleName.empty()) {
        moduleName = executableWindowsPath();
    }
    return moduleName;
}

std::optional<std::string> hostPathFor(const WCHAR* windowsPath) {
    if (windowsPath == nullptr || (windowsPath[0] != u'\\' && windowsPath[0] != u'/')) {
        return std::nullopt;
    }
    const std::vector<std::string> parts = components(machine::utf8FromUtf16(windowsPath));
    if (placed && sameName(parts, placed->components)) {
        return placed->hostFile;
    }
    if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
        return std::nullopt;
    }
    // A path whose every name is the host's as given needs one look, not one per folder: where
    // the host's file system is slow to ask (the browser build's host calls), that is most of
    // opening a file.
    std::string path = root;
    for (const std::string& part : parts) {
        appendName(path, part);
    }
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        return path;
    }
    path = root;
    for (const std::string& part : parts) {
        const std::string folder = path;
        appendName(path, hostNameIn(folder, part));
    }
    return path;
}

} // namespace coredll
