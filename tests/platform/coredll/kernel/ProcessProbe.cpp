// A program for process tests to start. It writes what it was started with to <argv[0]>.args
// (argument count, each argument, the device root it was given), then stays alive until
// <argv[0]>.release appears, and writes how it ended to <argv[0]>.done.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

void writeAtomically(const std::string& path, const std::string& text) {
    std::string partial = path + ".partial";
    std::ofstream(partial, std::ios::binary) << text;
    std::rename(partial.c_str(), path.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    std::string self = argv[0];
    std::string report = "argc=" + std::to_string(argc - 1) + "\n";
    for (int i = 1; i < argc; ++i) {
        report += "arg=" + std::string(argv[i]) + "\n";
    }
    const char* root = std::getenv("VANTREL_DEVICE_ROOT");
    report += "root=" + std::string(root != nullptr ? root : "(none)") + "\n";
    writeAtomically(self + ".args", report);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool released = false;
    while (!released && std::chrono::steady_clock::now() < deadline) {
        released = std::filesystem::exists(self + ".release");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writeAtomically(self + ".done", released ? "released" : "timed out");
    return 0;
}
