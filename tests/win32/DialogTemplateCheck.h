// The About box's template as the resource compiler left it in the Windows program.
#pragma once

#include <string>

// True when the template in the program at path keeps the script's styles, size and icon size;
// otherwise false, with what differs in error.
bool CheckDialogTemplate(const std::wstring& path, std::string* error);
