/*
 * Makes a new uniquely named folder under the system's temporary directory and removes it with its
 * contents when the object is destroyed.
 */
#include "tests/support/TemporaryFolder.h"

#include "tests/support/ProcessTesting.h"

#include <stdexcept>
#include <system_error>

#include <stdlib.h>

namespace testing_support {
namespace {

std::filesystem::path madeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    return pattern;
}

} // namespace

TemporaryFolder::TemporaryFolder() : path(madeFolder()) {
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TemporaryFolder::file(const std::string& name) const {
    return (path / name).string();
}

std::string TemporaryFolder::write(const std::string& name, const std::string& bytes) const {
    writeFile(path / name, bytes);
    return file(name);
}

} // namespace testing_support
