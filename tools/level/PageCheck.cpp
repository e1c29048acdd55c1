// The page's level reader: vantrel-level check on a file the page has written into this module's
// own file system under the name the player knows it by, so the page shows the tool's own words.
#include "tools/level/Check.h"

#include <sstream>
#include <string>

namespace {

std::string report;

} // namespace

// check's exit code; the report (what check writes to standard output, then to standard error) is
// vantrelCheckReport's until the next call.
extern "C" int vantrelCheckLevel(const char* path) {
    std::ostringstream out;
    std::ostringstream err;
    int exitCode = level_tool::checkLevel(path, out, err);
    report = out.str() + err.str();
    return exitCode;
}

extern "C" const char* vantrelCheckReport() {
    return report.c_str();
}
