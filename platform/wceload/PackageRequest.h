// Installing a package, as far as the emulated handheld goes: the request is recorded, so that a
// session (or a test) can see which packages a setup library asked for.
#pragma once

#include <string>

namespace wceload {

// Appends the package path as one line to \windows\wceload.log under the current device root.
// Exit status: 0 when recorded, 1 when the log cannot be written.
int recordPackageRequest(const std::string& package);

} // namespace wceload
