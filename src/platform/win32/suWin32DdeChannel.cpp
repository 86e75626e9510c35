#include "platform/win32/suWin32DdeChannel.h"

#include "platform/win32/suWin32EventLoop.h"

#include <map>
#include <vector>

namespace {
constexpr UINT kNoticeMessage = WM_APP + 1;
constexpr UINT kCloseMessage = WM_APP + 2;
constexpr DWORD kTransactionTimeoutMs = 1000;
// How long a change notice waits for the acknowledgement of the command that
// caused it; a host that never acknowledges must not hang the plugin.
constexpr DWORD kAcknowledgementWaitMs = 1000;
constexpr char kWindowClass[] = "kxDdeClientWindow";
constexpr ULONGLONG kPartnerCheckIntervalMs = 10;
// How long a failed request for a notified value waits before it is tried
// again; the item's value is still there, only this request was lost.
constexpr UINT kRequestRetryMs = 10;
} // namespace

// What the thread's conversations share: the DDE callback, a message-only
// window to which the callback posts what it saw, and the conversations by
// handle, since the callback knows no channel, only the conversation. A
// message for a conversation that has gone meanwhile finds nothing and is
// dropped. Each conversation has a DDEML instance of its own: a second
// conversation with the same server through one instance is refused under
// Wine, and the usage walk needs a second link.
class TDdeClientDispatch {
public:
    static std::shared_ptr<TDdeClientDispatch> Acquire() {
        std::shared_ptr<TDdeClientDispatch> dispatch = s_current.lock();
        if (!dispatch) {
            dispatch.reset(new TDdeClientDispatch());
            if (!dispatch->m_window)
                return nullptr;
            s_current = dispatch;
        }
        return dispatch;
    }

    void Add(HCONV conversation, TWin32DdeChannel* channel) { m_channels[conversation] = channel; }
    void Remove(HCONV conversation) {
        KillTimer(m_window.Get(), reinterpret_cast<UINT_PTR>(conversation));
        m_channels.erase(conversation);
    }

    // The retry timer of a conversation has the conversation's handle as its
    // id, so a conversation has at most one.
    void ScheduleRetry(HCONV conversation) {
        SetTimer(m_window.Get(), reinterpret_cast<UINT_PTR>(conversation), kRequestRetryMs, nullptr);
    }

    bool AnotherAwaitsReply(const TWin32DdeChannel* self) const {
        for (const auto& entry : m_channels)
            if (entry.second != self && entry.second->AwaitsReply())
                return true;
        return false;
    }

    // Every other idle conversation with an advise link reads the item once
    // now that no reply is awaited any more, whether its own notice came or
    // was lost. The conversations are collected first: a request handles
    // messages, and a conversation may go meanwhile.
    void ReadValueForIdle(const TWin32DdeChannel* self) {
        if (AnotherAwaitsReply(nullptr))
            return;
        std::vector<HCONV> idle;
        for (const auto& entry : m_channels)
            if (entry.second != self && entry.second->Advised())
                idle.push_back(entry.first);
        for (HCONV conversation : idle) {
            auto it = m_channels.find(conversation);
            if (it != m_channels.end())
                it->second->ReadOwedValue();
        }
    }

private:
    TDdeClientDispatch() : m_window(CreateMessageWindow(kWindowClass, WindowProc)) {}

public:
    // No synchronous transaction can be made inside the DDE callback, so a
    // notice or a disconnect is only recorded here and acted on when the
    // posted message is dispatched.
    static HDDEDATA CALLBACK Callback(UINT type, UINT, HCONV conversation, HSZ, HSZ, HDDEDATA,
                                      ULONG_PTR data1, ULONG_PTR) {
        TWin32DdeChannel* channel = Find(conversation);
        if (channel == nullptr)
            return nullptr;
        switch (type) {
        case XTYP_ADVDATA:
            channel->NoteNotice();
            Post(kNoticeMessage, conversation);
            WakeAwaitingOthers(channel);
            return reinterpret_cast<HDDEDATA>(DDE_FACK);
        case XTYP_XACT_COMPLETE:
            channel->NoteTransactionComplete(static_cast<DWORD>(data1));
            return nullptr;
        case XTYP_DISCONNECT:
            channel->NoteDisconnect();
            Post(kCloseMessage, conversation);
            return nullptr;
        default:
            return nullptr;
        }
    }

private:
    static TWin32DdeChannel* Find(HCONV conversation) {
        std::shared_ptr<TDdeClientDispatch> dispatch = s_current.lock();
        if (!dispatch)
            return nullptr;
        auto it = dispatch->m_channels.find(conversation);
        return it == dispatch->m_channels.end() ? nullptr : it->second;
    }

    // A change of the server's item reaches every advise link at once, and the
    // notices of one change are all dispatched before a later command reaches
    // the host (the awaiting link's own request for the previous reply made
    // the host finish posting them). So a notice on one link while another
    // link's command awaits its reply is that reply's change, and the
    // awaiting link reads the item even if its own notice is lost. Not while
    // it is reading already: then the change is the one being read.
    static void WakeAwaitingOthers(const TWin32DdeChannel* notified) {
        std::shared_ptr<TDdeClientDispatch> dispatch = s_current.lock();
        if (!dispatch)
            return;
        for (const auto& entry : dispatch->m_channels) {
            TWin32DdeChannel* other = entry.second;
            if (other != notified && other->AwaitsReply() && !other->ReadingOrNoticed()) {
                other->NoteInferredNotice();
                Post(kNoticeMessage, entry.first);
            }
        }
    }

    static void Post(UINT message, HCONV conversation) {
        std::shared_ptr<TDdeClientDispatch> dispatch = s_current.lock();
        if (dispatch)
            PostMessageA(dispatch->m_window.Get(), message, reinterpret_cast<WPARAM>(conversation), 0);
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TIMER) {
            KillTimer(window, wParam);
            TWin32DdeChannel* channel = Find(reinterpret_cast<HCONV>(wParam));
            if (channel != nullptr)
                channel->HandleNotice();
            return 0;
        }
        if (message == kNoticeMessage || message == kCloseMessage) {
            TWin32DdeChannel* channel = Find(reinterpret_cast<HCONV>(wParam));
            if (channel != nullptr) {
                if (message == kNoticeMessage)
                    channel->HandleNotice();
                else
                    channel->HandleClose();
            }
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    static std::weak_ptr<TDdeClientDispatch> s_current;

    TWindow m_window;
    std::map<HCONV, TWin32DdeChannel*> m_channels;
};

std::weak_ptr<TDdeClientDispatch> TDdeClientDispatch::s_current;

TWin32DdeChannel::TWin32DdeChannel() = default;

// The string handles and the instance go after the conversation, in the
// order the members are declared.
TWin32DdeChannel::~TWin32DdeChannel() {
    CloseLink();
}

bool TWin32DdeChannel::SetLink(const std::string& service, const std::string& topic) {
    if (!m_dispatch)
        m_dispatch = TDdeClientDispatch::Acquire();
    if (!m_dispatch)
        return false;
    if (!m_ddeInstance && !m_ddeInstance.Initialize(TDdeClientDispatch::Callback, APPCMD_CLIENTONLY))
        return false;
    m_service = std::make_unique<TDdeString>(m_ddeInstance.Get(), service.c_str());
    m_topic = std::make_unique<TDdeString>(m_ddeInstance.Get(), topic.c_str());
    return m_service->Get() != nullptr && m_topic->Get() != nullptr;
}

bool TWin32DdeChannel::OpenLink() {
    if (!m_dispatch || !m_service || m_conversation)
        return static_cast<bool>(m_conversation);
    m_conversation.Reset(DdeConnect(m_ddeInstance.Get(), m_service->Get(), m_topic->Get(), nullptr));
    if (!m_conversation)
        return false;
    m_disconnected = false;
    m_partnerAlive = true;
    m_partnerCheckedAt = 0;
    m_noticePending = false;
    m_executeOutstanding = false;
    m_awaitingReply = false;
    m_requestOwed = false;
    m_dispatch->Add(m_conversation.Get(), this);
    return true;
}

// A conversation that ends while its reply is awaited no longer holds the
// other conversations' requests back.
void TWin32DdeChannel::CloseLink() {
    if (!m_conversation)
        return;
    m_dispatch->Remove(m_conversation.Get());
    m_conversation.Reset();
    m_noticePending = false;
    m_requestOwed = false;
    if (m_awaitingReply) {
        m_awaitingReply = false;
        m_dispatch->ReadValueForIdle(this);
    }
}

// Wine never tells the client that the server ended the conversation (no
// XTYP_DISCONNECT arrives), so the conversation's state is asked each time.
// A server that died without ending it leaves the state connected; its
// conversation window is gone then. Asking for that window goes through the
// window server and would cost a good part of a round trip on every poll, so
// it is asked at most once per wait slice.
bool TWin32DdeChannel::IsOpen() {
    if (!m_conversation || m_disconnected)
        return false;
    CONVINFO info = {};
    info.cb = sizeof info;
    if (DdeQueryConvInfo(m_conversation.Get(), QID_SYNC, &info) == 0)
        return false;
    if ((info.wStatus & ST_CONNECTED) == 0)
        return false;
    const ULONGLONG now = GetTickCount64();
    if (now - m_partnerCheckedAt >= kPartnerCheckIntervalMs) {
        m_partnerCheckedAt = now;
        m_partnerAlive = IsWindow(info.hwndPartner) != FALSE;
    }
    return m_partnerAlive;
}

bool TWin32DdeChannel::StartAdvise(const std::string& item) {
    if (!IsOpen())
        return false;
    m_item = std::make_unique<TDdeString>(m_ddeInstance.Get(), item.c_str());
    HDDEDATA result = DdeClientTransaction(nullptr, 0, m_conversation.Get(), m_item->Get(), CF_TEXT,
                                           XTYP_ADVSTART | XTYPF_NODATA, kTransactionTimeoutMs, nullptr);
    return result != nullptr;
}

bool TWin32DdeChannel::Request(const std::string& item, std::string& data) {
    if (!IsOpen())
        return false;
    TDdeString name(m_ddeInstance.Get(), item.c_str());
    return RequestData(name.Get(), data);
}

bool TWin32DdeChannel::RequestData(HSZ item, std::string& data) {
    TDdeData result(DdeClientTransaction(nullptr, 0, m_conversation.Get(), item, CF_TEXT, XTYP_REQUEST,
                                         kTransactionTimeoutMs, nullptr));
    if (result.Get() == nullptr)
        return false;
    const DWORD size = DdeGetData(result.Get(), nullptr, 0, 0);
    data.assign(size, '\0');
    if (size > 0)
        DdeGetData(result.Get(), reinterpret_cast<LPBYTE>(&data[0]), size, 0);
    return true;
}

bool TWin32DdeChannel::Execute(const std::string& command) {
    if (!IsOpen())
        return false;
    DWORD id = 0;
    std::string text = command;
    HDDEDATA accepted =
        DdeClientTransaction(reinterpret_cast<LPBYTE>(&text[0]), static_cast<DWORD>(text.size() + 1),
                             m_conversation.Get(), nullptr, CF_TEXT, XTYP_EXECUTE, TIMEOUT_ASYNC, &id);
    if (accepted == nullptr)
        return false;
    m_executeId = id;
    m_executeComplete = false;
    m_executeOutstanding = true;
    m_awaitingReply = true;
    m_requestOwed = false;
    m_inferredNotice = false;
    m_lastReadInferred = false;
    return true;
}

void TWin32DdeChannel::NoteTransactionComplete(DWORD id) {
    if (m_executeOutstanding && id == m_executeId)
        m_executeComplete = true;
}

// The acknowledgement arrives as a message like any other; waiting for it
// keeps the thread's messages flowing (an open menu keeps its input), so other
// handlers may run here. A quit message taken meanwhile is put back for the
// main loop.
void TWin32DdeChannel::WaitForExecuteAcknowledgement() {
    const ULONGLONG deadline = GetTickCount64() + kAcknowledgementWaitMs;
    while (!m_executeComplete && IsOpen()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            break;
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), MessagesToAwaitNow(),
                                    MWMO_INPUTAVAILABLE);
        MSG message;
        const UINT taken = MessagesToTakeNow();
        while (!m_executeComplete && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | taken)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            DispatchTakenMessage(message);
        }
    }
}

// Wine keeps a finished asynchronous execute at the head of the client's
// transaction queue and matches every later reply against it, so a request
// made now would fail or come back as another notice. It works, whichever
// order the host sends its acknowledgement and its notice in, when the
// execute's acknowledgement is let in first (bounded), then every transaction
// of the conversation is abandoned, then the item is requested synchronously.
// On Windows these steps are harmless. A notice arriving while one is being
// handled (messages are dispatched during the wait) is handled in the same
// turn, after the current one. The conversation's state is asked only after
// a wait: a notice that just arrived proves it open, and asking costs a
// good part of a round trip.
//
// A server item is one value: each reply of the host notifies every
// conversation with an advise link, so while the usage walk's link waits for
// its reply the main link is notified too. Under Wine a notice for one
// conversation handled during another's synchronous request can make that
// request fail, and can itself be lost: Wine's DdePostAdvise posts one
// reference of the item's atom with the notices of all links, so the atom may
// be gone by the time a later notice or the request's answer is read. Hence:
// - a failed request for a notified value is tried again, kRequestRetryMs
//   apart and without a limit, until it yields the value or the conversation
//   closes: the reply did arrive, and the command's wait has no time-out;
// - an idle conversation (no command of its own awaiting its reply) makes no
//   request while another conversation awaits a reply, so that its request
//   cannot swallow that reply's notice; it reads the item once as soon as no
//   reply is awaited, after every reply to another conversation, since its
//   own notice may have been lost. An "EXIT" is not lost by this: the
//   awaiting conversation sees the same change, and the idle one reads it
//   right after;
// - worst, the awaiting conversation's own notice may be the lost one: a
//   notice on another conversation then stands for it (WakeAwaitingOthers),
//   and the awaiting one's own notice of the same change, if it comes after
//   all, is not delivered a second time.
void TWin32DdeChannel::HandleNotice() {
    if (m_inNotice)
        return;
    if (!m_awaitingReply && m_dispatch->AnotherAwaitsReply(this)) {
        m_noticePending = false;
        m_requestOwed = true;
        return;
    }
    if (m_requestOwed) {
        m_requestOwed = false;
        m_noticePending = true;
    }
    m_inNotice = true;
    bool replied = false;
    while (m_noticePending && m_conversation && !m_disconnected && m_item) {
        m_noticePending = false;
        if (m_executeOutstanding) {
            if (!m_executeComplete) {
                WaitForExecuteAcknowledgement();
                if (!IsOpen())
                    break;
            }
            DdeAbandonTransaction(m_ddeInstance.Get(), m_conversation.Get(), 0);
            m_executeOutstanding = false;
        }
        std::string data;
        if (!RequestData(m_item->Get(), data)) {
            if (IsOpen()) {
                m_noticePending = true;
                m_dispatch->ScheduleRetry(m_conversation.Get());
            }
            break;
        }
        if (!m_awaitingReply && m_lastReadInferred) {
            // The link's own notice of the change it already read when
            // another link's notice woke it: the same change, not a new one.
            m_lastReadInferred = false;
            if (data == m_lastValue)
                continue;
        }
        if (m_awaitingReply) {
            replied = true;
            m_lastReadInferred = m_inferredNotice;
            m_lastValue = data;
        }
        m_inferredNotice = false;
        m_awaitingReply = false;
        if (OnChange)
            OnChange(data);
    }
    m_inNotice = false;
    if (replied)
        m_dispatch->ReadValueForIdle(this);
}

void TWin32DdeChannel::ReadOwedValue() {
    m_requestOwed = true;
    HandleNotice();
}

void TWin32DdeChannel::HandleClose() {
    if (!m_conversation)
        return;
    CloseLink();
    if (OnClose)
        OnClose();
}
