#pragma once

#include "platform/win32/suWin32ScopedHandles.h"

#include <commctrl.h>

struct TMenuTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::User;
    static void Close(HMENU h) { DestroyMenu(h); }
};
struct TImageListTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::Gdi;
    static void Close(HIMAGELIST h) { ImageList_Destroy(h); }
};
struct TMemoryDcTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::Gdi;
    static void Close(HDC h) { DeleteDC(h); }
};
struct TCursorTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::User;
    static void Close(HCURSOR h) { DestroyCursor(h); }
};

// Owners of the user-interface handles that only the control layer and the
// programs use: windows, fonts, brushes, bitmaps, menus, image lists, memory
// device contexts and cursors made at run time; the scoped handle itself is
// the platform layer's.
using TScopedWindow = TScopedHandle<HWND, TWindowTraits>;
using TScopedFont = TScopedHandle<HFONT, TGdiTraits>;
using TScopedBrush = TScopedHandle<HBRUSH, TGdiTraits>;
using TScopedBitmap = TScopedHandle<HBITMAP, TGdiTraits>;
using TScopedMenu = TScopedHandle<HMENU, TMenuTraits>;
using TScopedImageList = TScopedHandle<HIMAGELIST, TImageListTraits>;
using TScopedMemoryDc = TScopedHandle<HDC, TMemoryDcTraits>;
using TScopedCursor = TScopedHandle<HCURSOR, TCursorTraits>;

// A window's device context, given back to the window when it goes; counted
// among the GDI objects while it is held.
class TWindowDc {
public:
    explicit TWindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {
        TGuiObjectCounts::Taken(TGuiObjectKind::Gdi);
    }
    ~TWindowDc() {
        ReleaseDC(m_window, m_dc);
        TGuiObjectCounts::Released(TGuiObjectKind::Gdi);
    }
    TWindowDc(const TWindowDc&) = delete;
    TWindowDc& operator=(const TWindowDc&) = delete;
    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

// Selects an object into a device context and restores the previous one.
class TSelectObject {
public:
    TSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~TSelectObject() { SelectObject(m_dc, m_old); }
    TSelectObject(const TSelectObject&) = delete;
    TSelectObject& operator=(const TSelectObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};
