// Stands in for the device's CAB installer under Wine: writes the arguments it was started with,
// one line, to wceload-arguments.txt beside itself, so a test can see what Tollsen asked for.
#include <windows.h>

#include <cstdio>
#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring output(path);
    output = output.substr(0, output.find_last_of(L'\\') + 1) + L"wceload-arguments.txt";
    FILE* file = _wfopen(output.c_str(), L"w");
    if (file == nullptr) {
        return 1;
    }
    std::fputws(arguments, file);
    std::fputws(L"\n", file);
    return std::fclose(file) == 0 ? 0 : 1;
}
