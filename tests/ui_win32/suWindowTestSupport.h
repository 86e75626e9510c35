#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// The screen under a window, copied once as the screenshot shows it, read by
// pixel in the client coordinates of any of its controls.
class TScreenPixels {
public:
    explicit TScreenPixels(HWND window) {
        GetWindowRect(window, &m_rect);
        m_width = m_rect.right - m_rect.left;
        const int height = m_rect.bottom - m_rect.top;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        TWindowDc screen(nullptr);
        TScopedMemoryDc memory(CreateCompatibleDC(screen.Get()));
        void* bits = nullptr;
        TScopedBitmap bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        {
            TSelectObject select(memory.Get(), bitmap.Get());
            BitBlt(memory.Get(), 0, 0, m_width, height, screen.Get(), m_rect.left, m_rect.top, SRCCOPY);
        }
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(bits);
        m_pixels.assign(pixels, pixels + m_width * height);
    }

    // CLR_INVALID outside the copied window.
    COLORREF At(HWND control, int x, int y) const {
        POINT p{x, y};
        ClientToScreen(control, &p);
        if (!PtInRect(&m_rect, p))
            return CLR_INVALID;
        const uint32_t pixel = m_pixels[(p.y - m_rect.top) * m_width + (p.x - m_rect.left)];
        return RGB(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
    }

    int Count(HWND control, const RECT& area, COLORREF color) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += At(control, x, y) == color;
        return count;
    }

private:
    RECT m_rect{};
    int m_width = 0;
    std::vector<uint32_t> m_pixels;
};

inline std::string ColorText(COLORREF color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return color == CLR_INVALID ? "outside" : text;
}
