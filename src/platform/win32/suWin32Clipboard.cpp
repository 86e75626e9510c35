#include "platform/win32/suWin32Clipboard.h"

// Emptying the clipboard makes the opening window its owner, and setting data
// needs an owner, so the clipboard is opened for a window; a hidden one
// (never shown) answers the owner queries of other programs as long as this
// thread handles messages.
TWin32Clipboard::TWin32Clipboard()
    : m_owner(CreateWindowA("STATIC", "kxClipboardOwner", 0, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr)) {}

// The block is filled before the clipboard is opened, so the clipboard is
// held only for the hand-over. Until the clipboard has taken the block, it is
// ours and freed on every failure.
TClipboardStatus TWin32Clipboard::PutBlock(uint32_t format, size_t size, const TBlockWriter& write) {
    TGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block)
        return TClipboardStatus::NoMemory;
    {
        TGlobalLock lock(block.Get());
        if (lock.Data() == nullptr)
            return TClipboardStatus::NoMemory;
        write(static_cast<uint8_t*>(lock.Data()), size);
    }
    TClipboardOpening clipboard(m_owner.Get());
    if (!clipboard.IsOpen())
        return TClipboardStatus::CannotOpen;
    EmptyClipboard();
    if (SetClipboardData(format, block.Get()) == nullptr)
        return TClipboardStatus::NoMemory;
    block.Release();
    return TClipboardStatus::Ok;
}

TClipboardStatus TWin32Clipboard::GetBlock(uint32_t format, const TBlockReader& read) {
    TClipboardOpening clipboard(m_owner.Get());
    if (!clipboard.IsOpen())
        return TClipboardStatus::CannotOpen;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr)
        return TClipboardStatus::NoData;
    TGlobalLock lock(data);
    if (lock.Data() == nullptr)
        return TClipboardStatus::NoMemory;
    read(static_cast<const uint8_t*>(lock.Data()), GlobalSize(data));
    return TClipboardStatus::Ok;
}
