#include "tests/win32/ScreenCompare.h"

#include <wincodec.h>

#include <cstdio>

namespace {

constexpr int kTaskbarHeight = 26;

// True when each channel of colour lies between the least and the greatest value of that channel
// among the pixels around (x, y) in image, the one at (x, y) included.
bool WithinNeighbourhood(const Image& image, int x, int y, std::uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        std::uint32_t value = (colour >> shift) & 0xFF;
        std::uint32_t least = 0xFF;
        std::uint32_t greatest = 0;
        for (int ny = y - 1; ny <= y + 1; ++ny) {
            for (int nx = x - 1; nx <= x + 1; ++nx) {
                if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height) {
                    std::uint32_t around = (image.at(nx, ny) >> shift) & 0xFF;
                    least = around < least ? around : least;
                    greatest = around > greatest ? around : greatest;
                }
            }
        }
        if (value < least || value > greatest) {
            return false;
        }
    }
    return true;
}

// Where either picture has a pixel that the other's neighbourhood does not account for.
std::vector<bool> Strays(const Image& expected, const Image& actual) {
    std::vector<bool> strays(expected.pixels.size(), false);
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            std::uint32_t seen = actual.at(x, y);
            std::uint32_t wanted = expected.at(x, y);
            strays[static_cast<std::size_t>(y) * expected.width + x] =
                seen != wanted && (!WithinNeighbourhood(expected, x, y, seen) ||
                                   !WithinNeighbourhood(actual, x, y, wanted));
        }
    }
    return strays;
}

// The top-left corner of the first 2 x 2 square of strays; false when there is none.
bool FindStraySquare(int width, int height, const std::vector<bool>& strays, int* x, int* y) {
    auto stray = [&](int px, int py) { return strays[static_cast<std::size_t>(py) * width + px]; };
    for (*y = 0; *y + 1 < height; ++*y) {
        for (*x = 0; *x + 1 < width; ++*x) {
            if (stray(*x, *y) && stray(*x + 1, *y) && stray(*x, *y + 1) && stray(*x + 1, *y + 1)) {
                return true;
            }
        }
    }
    return false;
}

template <typename Interface> void Release(Interface*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

bool CaptureClientArea(HWND window, Image* image, std::string* error) {
    RECT client = {};
    if (window == nullptr || !GetClientRect(window, &client) || client.right <= 0 ||
        client.bottom <= 0) {
        *error = "no client area to capture";
        return false;
    }
    image->width = client.right;
    image->height = client.bottom;
    image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image->width;
    info.bmiHeader.biHeight = -image->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDC = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BOOL copied = BitBlt(memory, 0, 0, image->width, image->height, windowDC, 0, 0, SRCCOPY);
    GdiFlush();
    if (copied && bits != nullptr) {
        const auto* source = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            image->pixels[i] = source[i] & 0xFFFFFFu;
        }
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDC);
    if (!copied || bits == nullptr) {
        *error = "cannot copy the client area";
        return false;
    }
    return true;
}

bool WriteBmp(const Image& image, const std::wstring& path, std::string* error) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    header.biHeight = -image.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    DWORD pixelBytes = static_cast<DWORD>(image.pixels.size() * 4);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + pixelBytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    bool written = out != nullptr && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&header, sizeof header, 1, out) == 1 &&
                   std::fwrite(image.pixels.data(), pixelBytes, 1, out) == 1;
    if (out != nullptr) {
        written = std::fclose(out) == 0 && written;
    }
    if (!written) {
        *error = "cannot write the screenshot";
    }
    return written;
}

bool ReadPng(const std::wstring& path, Image* image, std::string* error) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICBitmapSource* converted = nullptr;
    UINT width = 0;
    UINT height = 0;
    bool read =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame, &converted)) &&
        SUCCEEDED(converted->GetSize(&width, &height));
    if (read) {
        image->width = static_cast<int>(width);
        image->height = static_cast<int>(height);
        image->pixels.assign(static_cast<std::size_t>(width) * height, 0);
        read = SUCCEEDED(converted->CopyPixels(nullptr, width * 4,
                                               static_cast<UINT>(image->pixels.size() * 4),
                                               reinterpret_cast<BYTE*>(image->pixels.data())));
        for (std::uint32_t& pixel : image->pixels) {
            pixel &= 0xFFFFFFu;
        }
    }
    Release(converted);
    Release(frame);
    Release(decoder);
    Release(factory);
    if (!read) {
        *error = "cannot read the reference screenshot";
    }
    return read;
}

Image ClientAreaOf(const Image& screen, int clientHeight) {
    Image client;
    client.width = screen.width;
    client.height = clientHeight;
    if (screen.height < kTaskbarHeight + clientHeight) {
        client.height = 0;
        return client;
    }
    auto first = screen.pixels.begin() + static_cast<std::ptrdiff_t>(kTaskbarHeight) * screen.width;
    client.pixels.assign(first, first + static_cast<std::ptrdiff_t>(clientHeight) * screen.width);
    return client;
}

bool ImagesAgree(const Image& expected, const Image& actual, std::string* error) {
    if (expected.width != actual.width || expected.height != actual.height) {
        *error = "sizes differ: " + std::to_string(expected.width) + "x" +
                 std::to_string(expected.height) + " expected, " + std::to_string(actual.width) +
                 "x" + std::to_string(actual.height) + " seen";
        return false;
    }
    int x = 0;
    int y = 0;
    if (FindStraySquare(expected.width, expected.height, Strays(expected, actual), &x, &y)) {
        char where[128];
        std::snprintf(
            where, sizeof where, "the pictures differ at (%d, %d): %06X expected, %06X seen", x, y,
            static_cast<unsigned>(expected.at(x, y)), static_cast<unsigned>(actual.at(x, y)));
        *error = where;
        return false;
    }
    return true;
}
