// The registry's side for the emulator: seeding it with the device profile before the program
// starts, and forgetting it again (resetWindowSystem).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace coredll {

// Values of any type and size, for fault scenarios too; names are found without regard to case.
void setRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name, DWORD type,
                      const std::vector<BYTE>& data);
void deleteRegistryValue(HKEY root, const std::u16string& key, const std::u16string& name);
void resetRegistry();

} // namespace coredll
