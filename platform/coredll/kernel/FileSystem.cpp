#include "FileSystem.h"

#include "machine/Utf.h"

#include <unistd.h>

#include <vector>

namespace coredll {
namespace {

std::string root = "/";
std::u16string moduleName;

std::u16string executableWindowsPath() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::u16string windowsPath = machine::utf16FromUtf8(path);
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
