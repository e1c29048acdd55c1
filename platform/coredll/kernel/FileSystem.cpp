#include "FileSystem.h"

#include "ProgramPath.h"
#include "machine/Utf.h"

#include <vector>

namespace coredll {
namespace {

std::string root = "/";
std::u16string moduleName;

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

} // namespace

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
    std::string path = root;
    for (const std::string& part : components(machine::utf8FromUtf16(windowsPath))) {
        if (part == "..") {
            return std::nullopt;
        }
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        path += part;
    }
    return path;
}

} // namespace coredll
