#pragma once

#include <windows.h>

#include <ddeml.h>

#include <utility>

#include "platform/win32/suWin32ObjectCounts.h"

// The platform's services include one named MessageBox; the Windows function
// is always called by its explicit name, MessageBoxA.
#undef MessageBox

// Owners of the Windows handles the platform layer uses, each closing its
// handle exactly once: DDEML string and data handles, movable global memory,
// an open clipboard, a GDI object, a registry key, a kernel handle and a
// window. Release hands a handle over to whoever takes ownership (the
// clipboard takes a global block). Each owner keeps its handle in the counts
// of live GDI and USER objects (TGuiObjectCounts) under its traits' kind.
template <typename THandle, typename TTraits> class TScopedHandle {
public:
    TScopedHandle() = default;
    explicit TScopedHandle(THandle handle) : m_handle(handle) {
        if (m_handle != THandle())
            TGuiObjectCounts::Taken(TTraits::kKind);
    }
    ~TScopedHandle() { Reset(); }
    TScopedHandle(const TScopedHandle&) = delete;
    TScopedHandle& operator=(const TScopedHandle&) = delete;
    TScopedHandle(TScopedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, THandle())) {}
    TScopedHandle& operator=(TScopedHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, THandle());
        }
        return *this;
    }

    THandle Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != THandle(); }
    THandle Release() {
        if (m_handle != THandle())
            TGuiObjectCounts::Released(TTraits::kKind);
        return std::exchange(m_handle, THandle());
    }
    void Reset(THandle handle = THandle()) {
        if (m_handle != THandle()) {
            TTraits::Close(m_handle);
            TGuiObjectCounts::Released(TTraits::kKind);
        }
        m_handle = handle;
        if (m_handle != THandle())
            TGuiObjectCounts::Taken(TTraits::kKind);
    }

private:
    THandle m_handle = THandle();
};

struct TGlobalTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::None;
    static void Close(HGLOBAL handle) { GlobalFree(handle); }
};
struct TGdiTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::Gdi;
    static void Close(HGDIOBJ handle) { DeleteObject(handle); }
};
struct TRegKeyTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::None;
    static void Close(HKEY handle) { RegCloseKey(handle); }
};
struct TKernelTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::None;
    static void Close(HANDLE handle) { CloseHandle(handle); }
};
struct TWindowTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::User;
    static void Close(HWND handle) { DestroyWindow(handle); }
};
// A child window is destroyed with its parent; its owner only keeps it in
// the count, so the owner goes right after the parent window does.
struct TChildWindowTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::User;
    static void Close(HWND) {}
};

using TGlobalBlock = TScopedHandle<HGLOBAL, TGlobalTraits>;
using TGdiPalette = TScopedHandle<HGDIOBJ, TGdiTraits>;
using TRegKey = TScopedHandle<HKEY, TRegKeyTraits>;
using TKernelHandle = TScopedHandle<HANDLE, TKernelTraits>;
using TWindow = TScopedHandle<HWND, TWindowTraits>;
using TChildWindow = TScopedHandle<HWND, TChildWindowTraits>;

// A message-only window of a class of its own, registered here with the
// given window procedure (registering it again is harmless).
inline HWND CreateMessageWindow(const char* className, WNDPROC windowProc) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowA(className, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

// A DDEML instance, uninitialised when the object goes. Its string handles
// and conversations must go before it: declare them after it.
class TDdeInstance {
public:
    TDdeInstance() = default;
    ~TDdeInstance() { Reset(); }
    TDdeInstance(const TDdeInstance&) = delete;
    TDdeInstance& operator=(const TDdeInstance&) = delete;

    bool Initialize(PFNCALLBACK callback, DWORD flags) {
        Reset();
        if (DdeInitializeA(&m_id, callback, flags, 0) == DMLERR_NO_ERROR)
            return true;
        m_id = 0;
        return false;
    }
    void Reset() {
        if (m_id != 0)
            DdeUninitialize(m_id);
        m_id = 0;
    }
    DWORD Get() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }

private:
    DWORD m_id = 0;
};

// Windows counts a DDE conversation among a process's USER objects.
struct TDdeConversationTraits {
    static constexpr TGuiObjectKind kKind = TGuiObjectKind::User;
    static void Close(HCONV handle) { DdeDisconnect(handle); }
};
// A client conversation, ended when the object goes.
using TDdeConversation = TScopedHandle<HCONV, TDdeConversationTraits>;

// A DDEML string handle of one instance.
class TDdeString {
public:
    TDdeString() = default;
    TDdeString(DWORD instance, const char* text)
        : m_instance(instance), m_handle(DdeCreateStringHandleA(instance, text, CP_WINANSI)) {}
    ~TDdeString() {
        if (m_handle != nullptr)
            DdeFreeStringHandle(m_instance, m_handle);
    }
    TDdeString(const TDdeString&) = delete;
    TDdeString& operator=(const TDdeString&) = delete;

    HSZ Get() const { return m_handle; }

private:
    DWORD m_instance = 0;
    HSZ m_handle = nullptr;
};

// A DDEML data handle that the application owns, e.g. a transaction's result.
class TDdeData {
public:
    explicit TDdeData(HDDEDATA handle) : m_handle(handle) {}
    ~TDdeData() {
        if (m_handle != nullptr)
            DdeFreeDataHandle(m_handle);
    }
    TDdeData(const TDdeData&) = delete;
    TDdeData& operator=(const TDdeData&) = delete;

    HDDEDATA Get() const { return m_handle; }

private:
    HDDEDATA m_handle = nullptr;
};

// The clipboard, opened for one window until the object goes.
class TClipboardOpening {
public:
    explicit TClipboardOpening(HWND owner) : m_open(OpenClipboard(owner) != FALSE) {}
    ~TClipboardOpening() {
        if (m_open)
            CloseClipboard();
    }
    TClipboardOpening(const TClipboardOpening&) = delete;
    TClipboardOpening& operator=(const TClipboardOpening&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

// A lock on a global memory block, undone when the object goes.
class TGlobalLock {
public:
    explicit TGlobalLock(HGLOBAL block) : m_block(block), m_data(GlobalLock(block)) {}
    ~TGlobalLock() {
        if (m_data != nullptr)
            GlobalUnlock(m_block);
    }
    TGlobalLock(const TGlobalLock&) = delete;
    TGlobalLock& operator=(const TGlobalLock&) = delete;

    void* Data() const { return m_data; }

private:
    HGLOBAL m_block;
    void* m_data;
};

// The device context of one WM_PAINT, ended when the object goes.
class TPaintDc {
public:
    explicit TPaintDc(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {
        TGuiObjectCounts::Taken(TGuiObjectKind::Gdi);
    }
    ~TPaintDc() {
        EndPaint(m_window, &m_paint);
        TGuiObjectCounts::Released(TGuiObjectKind::Gdi);
    }
    TPaintDc(const TPaintDc&) = delete;
    TPaintDc& operator=(const TPaintDc&) = delete;

    HDC Get() const { return m_dc; }

private:
    HWND m_window;
    PAINTSTRUCT m_paint = {};
    HDC m_dc;
};
