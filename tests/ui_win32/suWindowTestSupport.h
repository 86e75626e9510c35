#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ui/win32/suWin32FormWindow.h"
#include "ui/win32/suWin32GuiHandles.h"

// Helpers of the window tests: turning the message queue for a while, keeping
// a screen copy of a window in screenshots/, and the Windows services for a
// test that makes a form's window itself.
inline void Pump(int ms = 50) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() < end);
}

// Labels measured with their fonts and the real screen, but no window made at
// a form's showing: the test makes it.
inline TUiEnvironment Win32ServicesWithoutWindows() {
    TUiEnvironment services = Win32UiEnvironment();
    services.WindowFactory = nullptr;
    return services;
}

// A screen copy of the window, written as a 24-bit bitmap file.
inline void SaveScreenshot(HWND window, const std::string& name) {
    std::filesystem::create_directories("screenshots");
    RECT r;
    GetWindowRect(window, &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    TWindowDc screen(nullptr);
    TScopedMemoryDc memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    TScopedBitmap bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        TSelectObject select(memory.Get(), bitmap.Get());
        BitBlt(memory.Get(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY);
    }
    GdiFlush();
    const DWORD stride = ((w * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + stride * h;
    FILE* f = std::fopen(("screenshots/" + name + ".bmp").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(&file, sizeof(file), 1, f);
    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, f);
    std::fwrite(bits, stride * h, 1, f);
    std::fclose(f);
}
