// Taking the program's client area under Wine, saving it, and reading the emulator's screenshot.
#pragma once

#include "tests/win32/ScreenCompare.h"

#include <windows.h>

#include <string>

bool CaptureClientArea(HWND window, Image* image, std::string* error);
bool WriteBmp(const Image& image, const std::wstring& path, std::string* error);
bool ReadPng(const std::wstring& path, Image* image, std::string* error);
