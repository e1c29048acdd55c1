#include "FileSystem.h"

#include <vector>

namespace coredll {
namespace {

std::string root = "/";

std::string toUtf8(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text) {
        char32_t c = *text;
        if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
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

const std::string& deviceRoot() { return root; }

std::optional<std::string> hostPathFor(const WCHAR* windowsPath) {
    if (windowsPath == nullptr || (windowsPath[0] != u'\\' && windowsPath[0] != u'/')) {
        return std::nullopt;
    }
    std::string path = root;
    for (const std::string& part : components(toUtf8(windowsPath))) {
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
