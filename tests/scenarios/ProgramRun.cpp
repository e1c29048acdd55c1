#include "ProgramRun.h"

#include <png.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace scenario {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

Folder::Folder() {
    char pattern[] = "/tmp/vantrel-scenario-XXXXXX";
    const char* made = mkdtemp(pattern);
    root = made != nullptr ? made : "/tmp";
}

Folder::~Folder() {
    if (root != "/tmp") {
        std::string command = "rm -rf '" + root + "'";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "could not remove %s\n", root.c_str());
        }
    }
}

std::string Folder::write(const std::string& name, const std::string& text) const {
    std::string path = root + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const Folder& folder) {
    std::string tracePath = folder.path() + "/trace.jsonl";
    std::string errorPath = folder.path() + "/stderr.txt";
    std::vector<std::string> all = {program, "--trace", tracePath};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    Outcome run;
    pid_t child = fork();
    if (child == 0) {
        int errors = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(errors, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.errors = readFile(errorPath);
    run.traceText = readFile(tracePath);
    std::istringstream lines(run.traceText);
    for (std::string line; std::getline(lines, line);) {
        run.trace.push_back(line);
    }
    return run;
}

std::vector<std::string> callsOf(const Outcome& run, const std::string& call) {
    std::vector<std::string> found;
    std::string marker = "\"call\":\"" + call + "\"";
    for (const std::string& line : run.trace) {
        if (line.find(marker) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

std::int64_t timeOf(const std::string& line) {
    return std::strtoll(fieldOf(line, "t").c_str(), nullptr, 10);
}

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
            inString = c != '"' || line[end - 1] == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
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
    for (std::uint32_t& pixel : image.pixels) {
        pixel &= 0xFFFFFF;
    }
    return read;
}

} // namespace scenario
