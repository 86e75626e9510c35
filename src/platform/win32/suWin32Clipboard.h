#pragma once

#include <windows.h>

#include "platform/suClipboard.h"
#include "platform/win32/suWin32ScopedHandles.h"

// The Windows clipboard, opened for a hidden window of its own, with blocks
// in movable global memory.
class TWin32Clipboard : public IClipboard {
public:
    TWin32Clipboard();

    TClipboardStatus PutBlock(uint32_t format, size_t size, const TBlockWriter& write) override;
    TClipboardStatus GetBlock(uint32_t format, const TBlockReader& read) override;

    HWND Owner() const { return m_owner.Get(); }

private:
    TWindow m_owner;
};
