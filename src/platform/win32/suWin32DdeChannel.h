#pragma once

#include <windows.h>

#include <ddeml.h>

#include <memory>
#include <string>

#include "platform/suDdeChannel.h"
#include "platform/win32/suWin32ScopedHandles.h"

class TDdeClientDispatch;

// One DDEML client conversation with a DDEML instance of its own. The DDE callback only records what happened
// and posts a message; the item is requested and OnChange/OnClose run when that message is dispatched by the
// event loop, never inside the callback.
class TWin32DdeChannel : public IDdeChannel {
public:
    TWin32DdeChannel();
    ~TWin32DdeChannel() override;
    TWin32DdeChannel(const TWin32DdeChannel&) = delete;
    TWin32DdeChannel& operator=(const TWin32DdeChannel&) = delete;

    bool SetLink(const std::string& service, const std::string& topic) override;
    bool OpenLink() override;
    void CloseLink() override;
    bool IsOpen() override;

    bool StartAdvise(const std::string& item) override;
    bool Request(const std::string& item, std::string& data) override;
    bool Execute(const std::string& command) override;

    // Called by the shared instance, from the callback (Note*) or from the
    // dispatch of the message the callback posted (Handle*).
    void NoteNotice() { m_noticePending = true; }
    void NoteInferredNotice() {
        m_noticePending = true;
        m_inferredNotice = true;
    }
    bool ReadingOrNoticed() const { return m_inNotice || m_noticePending; }
    void NoteTransactionComplete(DWORD id);
    void NoteDisconnect() { m_disconnected = true; }
    void HandleNotice();
    void HandleClose();
    bool AwaitsReply() const { return m_awaitingReply; }
    bool Advised() const { return m_conversation && m_item != nullptr; }
    void ReadOwedValue();

private:
    bool RequestData(HSZ item, std::string& data);
    void WaitForExecuteAcknowledgement();

    std::shared_ptr<TDdeClientDispatch> m_dispatch;
    TDdeInstance m_ddeInstance;
    std::unique_ptr<TDdeString> m_service;
    std::unique_ptr<TDdeString> m_topic;
    std::unique_ptr<TDdeString> m_item;
    TDdeConversation m_conversation;
    bool m_disconnected = false;
    bool m_partnerAlive = true;
    ULONGLONG m_partnerCheckedAt = 0;
    bool m_noticePending = false;
    bool m_inNotice = false;
    bool m_executeOutstanding = false;
    bool m_executeComplete = false;
    // From the execute until its reply was read: the command's reply is
    // awaited on this conversation.
    bool m_awaitingReply = false;
    // An idle conversation that was notified, or may have been, while
    // another awaited its reply reads the item once that wait is over.
    bool m_requestOwed = false;
    // The pending notice stands for a change seen on another conversation;
    // the last reply read was read for such a notice, with this value.
    bool m_inferredNotice = false;
    bool m_lastReadInferred = false;
    std::string m_lastValue;
    DWORD m_executeId = 0;
};
