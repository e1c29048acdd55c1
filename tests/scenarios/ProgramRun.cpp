/*
 * Runs a program with its trace directed to a file in the caller's folder, then reads that trace
 * back as text and picks it apart. The Outcome holds the raw text and the same text cut into
 * lines; the search helpers work on those lines by plain string matching and do not parse JSON.
 * Picking calls by name comes first, then reading single fields out of the lines found.
 * Screenshots take a separate path, from a PNG file to one integer per pixel.
 */
#include "ProgramRun.h"

#include "tests/platform/ProcessTesting.h"

#include <png.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace scenario {

using testing_support::readFile;

// The stream is a temporary, so the file is closed and its bytes are flushed before the path is
// returned and handed to another process.
std::string Folder::write(const std::string& name, const std::string& text) const {
    std::string path = root + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Folder& folder) {
    // The name is fixed, so two runs in one folder use the same trace path; runs to be compared
    // need a folder each.
    std::string tracePath = folder.path() + "/trace.jsonl";
    std::vector<std::string> all = {program, "--trace", tracePath};
    all.insert(all.end(), arguments.begin(), arguments.end());
    testing_support::ProgramRun finished = testing_support::runProgram(all);

    Outcome run;
    run.exitCode = finished.status;
    run.errors = finished.errorOutput;
    run.traceText = readFile(tracePath);
    run.trace = linesOf(run.traceText);
    return run;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> callsOf(const std::vector<std::string>& trace, const std::string& call) {
    std::vector<std::string> found;
    // The closing quote is part of the marker, so searching for Blt does not also find a longer
    // name that starts with it.
    std::string marker = "\"call\":\"" + call + "\"";
    for (const std::string& line : trace) {
        if (line.find(marker) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> callsOf(const Outcome& run, const std::string& call) {
    return callsOf(run.trace, call);
}

std::int64_t timeOf(const std::string& line) {
    // A line without the field yields 0, because strtoll reads an empty string as zero.
    return std::strtoll(fieldOf(line, "t").c_str(), nullptr, 10);
}

// Returns the value as it is written, quotes and brackets included: from
// {"t":40,"dst":[0,26,240,266]} the name dst gives [0,26,240,266]. The first match in the line
// wins, and a missing name gives an empty string.
std::string fieldOf(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    std::size_t start = line.find(key);
    if (start == std::string::npos) {
        return {};
    }
    start += key.size();
    int depth = 0;
    bool inString = false;
    std::size_t end = start;
    for (; end < line.size(); ++end) {
        char c = line[end];
        if (inString) {
            // Commas and brackets inside a string must not end the value, so they are passed over
            // until a quote that no backslash precedes.
            inString = c != '"' || line[end - 1] == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // At depth 0 this bracket belongs to the enclosing object, which is how the last field
            // of a line ends.
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (c == ',' && depth == 0) {
            break;
        }
    }
    return line.substr(start, end - start);
}

bool readPng(const std::string& path, Image& image) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        return false;
    }
    reader.format = PNG_FORMAT_BGRA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    // BGRA bytes in memory are one little-endian XRGB word per pixel (alpha is opaque).
    bool read = png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr) != 0;
    // Dropping the alpha byte lets callers compare a pixel directly with a 0xRRGGBB constant.
    for (std::uint32_t& pixel : image.pixels) {
        pixel &= 0xFFFFFF;
    }
    return read;
}

} // namespace scenario
