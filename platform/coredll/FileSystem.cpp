/*
 * Translates between the program's Windows-style UTF-16 paths and the host's UTF-8 ones.
 * hostPathFor converts a path with toUtf8, splits it into components and appends them to the
 * device root; fromUtf8 goes the other way, for the running program's own path. The root and the
 * module name are process-wide, so a later setDeviceRoot changes what following hostPathFor calls
 * return.
 */
#include "FileSystem.h"

#include <unistd.h>

#include <vector>

namespace coredll {
namespace {

std::string root = "/";
// Empty means not set yet; moduleFileName then fills it from the running executable.
std::u16string moduleName;

// Length of the UTF-8 sequence that starts with lead, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
    // character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// Host names are UTF-8 by convention; a byte that breaks it becomes U+FFFD.
std::u16string fromUtf8(const std::string& text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        int length = sequenceLength(static_cast<unsigned char>(text[i]));
        // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t c = length == 1 ? static_cast<unsigned char>(text[i])
                                 : static_cast<unsigned char>(text[i]) & (0x7F >> length);
        bool valid = length != 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, encoded surrogates and values past U+10FFFF, which the byte
        // pattern alone lets through.
        valid = valid && !(length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) &&
                !(length == 4 && (c < 0x10000 || c > 0x10FFFF));
        if (!valid) {
            out += u'\uFFFD';
            // Only one byte is consumed, so a valid character right after a broken lead is still
            // decoded.
            ++i;
            continue;
        }
        // Splits into a surrogate pair: U+1F600 gives 0xD83D, 0xDE00.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

std::u16string executableWindowsPath() {
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and returns -1 on failure, which yields an empty path here.
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::u16string windowsPath = fromUtf8(path);
    for (char16_t& c : windowsPath) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return windowsPath;
}

} // namespace

std::string toUtf8(const WCHAR* text) {
    std::string out;
    for (; *text != 0; ++text) {
        char32_t c = *text;
        // Looking at text[1] stays within the string, since at worst it is the terminating zero.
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

namespace {

// Splits at backslashes and slashes, dropping empty and "." components.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // The added backslash closes the last component, which would otherwise not be pushed.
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

// Accepts only paths that begin with a separator. With root "/data", "\Docs\.\a.txt" becomes
// "/data/Docs/a.txt".
std::optional<std::string> hostPathFor(const WCHAR* windowsPath) {
    if (windowsPath == nullptr || (windowsPath[0] != u'\\' && windowsPath[0] != u'/')) {
        return std::nullopt;
    }
    std::string path = root;
    for (const std::string& part : components(toUtf8(windowsPath))) {
        // Refused and not resolved, since it could climb above the device root.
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
