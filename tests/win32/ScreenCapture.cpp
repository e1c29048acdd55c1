/*
 * Brings a window's client area and a PNG reference into one form, an Image of 32-bit pixels, top
 * row first, with the highest byte cleared, so that the two can be compared value by value. A
 * captured Image can also be written out as a BMP. The functions share no state; each returns
 * false and sets error when it fails.
 */
#include "tests/win32/ScreenCapture.h"

#include <wincodec.h>

#include <cstdio>

namespace {

// Takes a null pointer too and leaves null behind, so ReadPng can release all its objects wherever
// it stopped.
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
    // A client rectangle starts at 0, 0, so right and bottom are the width and height. From here
    // on the image is changed even if the copy fails.
    image->width = client.right;
    image->height = client.bottom;
    image->pixels.assign(static_cast<std::size_t>(image->width) * image->height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image->width;
    // A negative height puts the top row first; a positive one would give the picture upside down.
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
    // GDI may hold drawing calls back in a batch, so they have to be finished before the bitmap's
    // memory is read directly.
    GdiFlush();
    if (copied && bits != nullptr) {
        const auto* source = static_cast<const std::uint32_t*>(bits);
        for (std::size_t i = 0; i < image->pixels.size(); ++i) {
            // The fourth byte of such a pixel carries no colour and may hold anything, so it is
            // cleared.
            image->pixels[i] = source[i] & 0xFFFFFFu;
        }
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first. The pixels have been copied by now, as bits goes with the bitmap.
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
    // The pixels follow the two headers of 14 and 40 bytes, at 54; a 100 by 50 image makes a file
    // of 54 + 20000 bytes. Rows of four-byte pixels need no padding.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + pixelBytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    // Stops at the first failure. An image without pixels fails as well, since fwrite returns 0
    // for a size of 0.
    bool written = out != nullptr && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                   std::fwrite(&header, sizeof header, 1, out) == 1 &&
                   std::fwrite(image.pixels.data(), pixelBytes, 1, out) == 1;
    if (out != nullptr) {
        // fclose stands first so that the file is closed even after a failed write. Its result
        // counts because buffered bytes may reach the disk only then.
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
    // Each step needs the object from the one before, and the chain ends at the first failure with
    // the later pointers still null. The conversion gives one pixel layout whatever the PNG uses.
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
        // A row takes width * 4 bytes, with no gap between rows, as in a captured image.
        read = SUCCEEDED(converted->CopyPixels(nullptr, width * 4,
                                               static_cast<UINT>(image->pixels.size() * 4),
                                               reinterpret_cast<BYTE*>(image->pixels.data())));
        for (std::uint32_t& pixel : image->pixels) {
            // Clears the unused byte as the capture does; otherwise equal colours could compare as
            // different.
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
