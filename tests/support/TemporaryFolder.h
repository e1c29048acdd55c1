// A fresh folder of one test's own below the system's temporary folder, removed with everything in
// it when the object goes.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TemporaryFolder {
  public:
    // Throws when the system cannot make one: the test then fails before it uses the folder.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of name inside the folder, as the text a command line or a C function takes.
    std::string file(const std::string& name) const;
    // Writes bytes to name inside the folder (making the folders on the way); returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

    const std::filesystem::path path;
};

} // namespace testing_support
