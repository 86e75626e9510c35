#pragma once

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include <vector>

#include "platform/win32/suWin32ScopedHandles.h"

// The least a DDEML client must do for one command: a synchronous execute,
// messages pumped until the change notice arrives, a synchronous request.
class TBareClient {
public:
    bool Connect() {
        if (!m_instance.Initialize(Callback, APPCMD_CLIENTONLY))
            return false;
        m_service = std::make_unique<TDdeString>(m_instance.Get(), "vostrel");
        m_topic = std::make_unique<TDdeString>(m_instance.Get(), "ImageServer");
        m_item = std::make_unique<TDdeString>(m_instance.Get(), "ImageServerItem");
        m_conversation.Reset(DdeConnect(m_instance.Get(), m_service->Get(), m_topic->Get(), nullptr));
        return m_conversation &&
               DdeClientTransaction(nullptr, 0, m_conversation.Get(), m_item->Get(), CF_TEXT,
                                    XTYP_ADVSTART | XTYPF_NODATA, 1000, nullptr) != nullptr;
    }

    std::string Command(const char* command) {
        s_notice = false;
        DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char*>(command)),
                             static_cast<DWORD>(strlen(command) + 1), m_conversation.Get(), nullptr, CF_TEXT,
                             XTYP_EXECUTE, 1000, nullptr);
        MSG message;
        while (!s_notice) {
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&message);
        }
        TDdeData data(DdeClientTransaction(nullptr, 0, m_conversation.Get(), m_item->Get(), CF_TEXT,
                                           XTYP_REQUEST, 1000, nullptr));
        char text[64] = {};
        if (data.Get() != nullptr)
            DdeGetData(data.Get(), reinterpret_cast<LPBYTE>(text), sizeof text - 1, 0);
        return text;
    }

private:
    static HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
        if (type == XTYP_ADVDATA) {
            s_notice = true;
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        }
        return nullptr;
    }

    inline static bool s_notice = false;
    TDdeInstance m_instance;
    std::unique_ptr<TDdeString> m_service, m_topic, m_item;
    TDdeConversation m_conversation;
};

// The bare client's bitmap read and write: the clipboard's device-independent
// bitmap block copied out, or put there. Written without an owner window: the
// host's open of the clipboard would ask the owner, and this client's
// synchronous execute does not answer while it waits, so a SENDFRAME after
// its own write stalled until the execute timed out (1 s).
inline bool BareRead(std::vector<uint8_t>& block) {
    if (!OpenClipboard(nullptr))
        return false;
    bool ok = false;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        if (const void* bytes = GlobalLock(data)) {
            block.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + GlobalSize(data));
            GlobalUnlock(data);
            ok = true;
        }
    }
    CloseClipboard();
    return ok;
}

inline bool BareWrite(const std::vector<uint8_t>& block) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, block.size());
    bool ok = false;
    if (data) {
        std::memcpy(GlobalLock(data), block.data(), block.size());
        GlobalUnlock(data);
        ok = SetClipboardData(CF_DIB, data) != nullptr;
        if (!ok)
            GlobalFree(data);
    }
    CloseClipboard();
    return ok;
}
