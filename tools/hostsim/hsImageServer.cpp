#include "hsImageServer.h"

namespace {
constexpr UINT kDeliverMessage = WM_APP + 10;
// Window timer ids of reply deliveries start here, clear of the window's own.
constexpr UINT_PTR kDeliveryTimerBase = 0x1000;
} // namespace

THostImageServer* THostImageServer::s_server = nullptr;

THostImageServer::THostImageServer(THostModel& model, HWND window) : m_model(model), m_window(window) {}

THostImageServer::~THostImageServer() {
    if (m_instance && m_service)
        DdeNameService(m_instance.Get(), m_service->Get(), nullptr, DNS_UNREGISTER);
    s_server = nullptr;
}

bool THostImageServer::Start() {
    s_server = this;
    if (!m_instance.Initialize(Callback, APPCLASS_STANDARD | CBF_FAIL_POKES | CBF_SKIP_REGISTRATIONS |
                                             CBF_SKIP_UNREGISTRATIONS))
        return false;
    m_service = std::make_unique<TDdeString>(m_instance.Get(), THostModel::kService);
    m_topic = std::make_unique<TDdeString>(m_instance.Get(), THostModel::kTopic);
    m_item = std::make_unique<TDdeString>(m_instance.Get(), THostModel::kItem);
    return DdeNameService(m_instance.Get(), m_service->Get(), nullptr, DNS_REGISTER) != nullptr;
}

HDDEDATA CALLBACK THostImageServer::Callback(UINT type, UINT, HCONV conversation, HSZ topic, HSZ item,
                                             HDDEDATA data, ULONG_PTR, ULONG_PTR) {
    return s_server != nullptr ? s_server->Handle(type, conversation, topic, item, data) : nullptr;
}

HDDEDATA THostImageServer::Handle(UINT type, HCONV conversation, HSZ topic, HSZ item, HDDEDATA data) {
    switch (type) {
    case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(
            static_cast<ULONG_PTR>(DdeCmpStringHandles(topic, m_topic->Get()) == 0 ? TRUE : FALSE));
    case XTYP_CONNECT_CONFIRM:
        m_conversations[conversation] = TConversation();
        return nullptr;
    case XTYP_DISCONNECT:
        m_conversations.erase(conversation);
        return nullptr;
    case XTYP_ADVSTART: {
        const bool accept = !m_model.Options().RefuseAdvise && DdeCmpStringHandles(item, m_item->Get()) == 0;
        return reinterpret_cast<HDDEDATA>(static_cast<ULONG_PTR>(accept ? TRUE : FALSE));
    }
    case XTYP_ADVSTOP:
        return nullptr;
    case XTYP_ADVREQ: {
        // Wine sends a warm link's notice only when this returns data, and
        // every advised conversation is asked; only the one whose value
        // changed answers.
        auto it = m_conversations.find(conversation);
        if (it == m_conversations.end() || !it->second.Changed)
            return nullptr;
        it->second.Changed = false;
        return ItemData(conversation);
    }
    case XTYP_REQUEST: {
        if (DdeCmpStringHandles(item, m_item->Get()) != 0)
            return nullptr;
        // A busy host answers the first request for a new value negatively.
        auto it = m_conversations.find(conversation);
        if (it != m_conversations.end() && it->second.RefuseNextRequest) {
            it->second.RefuseNextRequest = false;
            return nullptr;
        }
        return ItemData(conversation);
    }
    case XTYP_EXECUTE:
        return Execute(conversation, data);
    default:
        return nullptr;
    }
}

HDDEDATA THostImageServer::ItemData(HCONV conversation) {
    const std::string& value =
        m_model.Options().ItemPerConversation ? m_conversations[conversation].Value : m_value;
    return DdeCreateDataHandle(m_instance.Get(), reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())),
                               static_cast<DWORD>(value.size() + 1), 0, m_item->Get(), CF_TEXT, 0);
}

// The command is carried out at once, so SENDFRAME's frame is on the
// clipboard before any reply. A host told to die ends here, inside the
// callback, before it acknowledges anything: its windows vanish with it and
// no conversation is ended, as when a host is killed. With the notice before the acknowledgement the
// reply goes out from inside this call (the delay then blocks the server, as
// a busy host would); otherwise it is scheduled to follow the acknowledgement.
HDDEDATA THostImageServer::Execute(HCONV conversation, HDDEDATA data) {
    std::string command(DdeGetData(data, nullptr, 0, 0), '\0');
    if (!command.empty())
        DdeGetData(data, reinterpret_cast<LPBYTE>(&command[0]), static_cast<DWORD>(command.size()), 0);
    const size_t end = command.find('\0');
    if (end != std::string::npos)
        command.resize(end);
    TDelivery delivery{conversation, m_model.Execute(command)};
    if (delivery.Response.Action == THostAction::Die)
        TerminateProcess(GetCurrentProcess(), THostModel::kDiedExitCode);
    if (m_model.Options().NoticeBeforeAck) {
        if (m_model.Options().ReplyDelayMs > 0)
            Sleep(m_model.Options().ReplyDelayMs);
        Deliver(delivery);
    } else {
        Schedule(std::move(delivery));
    }
    // After the reply is on its way, so what the window posts to show the
    // change comes after it.
    if (OnModelChanged)
        OnModelChanged(command);
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
}

// Without a delay the reply is posted, which is quicker than the shortest
// window timer.
void THostImageServer::Schedule(TDelivery delivery) {
    const UINT_PTR id = m_nextDelivery++;
    m_deliveries[id] = std::move(delivery);
    const uint32_t delay = m_model.Options().ReplyDelayMs;
    if (delay == 0)
        PostMessageA(m_window, kDeliverMessage, id, 0);
    else
        SetTimer(m_window, kDeliveryTimerBase + id, delay, nullptr);
}

bool THostImageServer::HandleWindowMessage(UINT message, WPARAM wParam) {
    UINT_PTR id = 0;
    if (message == kDeliverMessage) {
        id = wParam;
    } else if (message == WM_TIMER && wParam >= kDeliveryTimerBase) {
        KillTimer(m_window, wParam);
        id = wParam - kDeliveryTimerBase;
    } else {
        return false;
    }
    auto it = m_deliveries.find(id);
    if (it != m_deliveries.end()) {
        const TDelivery delivery = std::move(it->second);
        m_deliveries.erase(it);
        Deliver(delivery);
    }
    return true;
}

void THostImageServer::Deliver(const TDelivery& delivery) {
    if (m_conversations.count(delivery.Conversation) == 0)
        return;
    if (delivery.Response.Action == THostAction::Close) {
        EndConversation(delivery.Conversation);
        return;
    }
    if (delivery.Response.Action == THostAction::NoReply)
        return;
    ChangeItem(delivery.Conversation, delivery.Response.Reply);
}

// Every conversation with an advise link is notified through one
// DdePostAdvise, as a server item's change reaches all its links at once.
void THostImageServer::ChangeItem(HCONV sender, const std::string& value) {
    const THostOptions& options = m_model.Options();
    if (options.ItemPerConversation)
        m_conversations[sender].Value = value;
    else
        m_value = value;
    for (auto& entry : m_conversations) {
        const bool notified = !options.ItemPerConversation || entry.first == sender;
        entry.second.Changed = notified;
        entry.second.RefuseNextRequest = notified && options.BusyFirstRequest;
    }
    DdePostAdvise(m_instance.Get(), m_topic->Get(), m_item->Get());
}

// One change of the item that every conversation sees; with an item per
// conversation, the same text for each.
void THostImageServer::SendToAll(const std::string& text) {
    if (!m_model.Options().ItemPerConversation) {
        ChangeItem(nullptr, text);
        return;
    }
    for (auto& entry : m_conversations)
        ChangeItem(entry.first, text);
}

// DdeDisconnect from the server side does not end the conversation under
// Wine; a terminate message posted to the client's conversation window does.
void THostImageServer::EndConversation(HCONV conversation) {
    CONVINFO info = {};
    info.cb = sizeof info;
    if (DdeQueryConvInfo(conversation, QID_SYNC, &info) != 0)
        PostMessageA(info.hwndPartner, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(info.hwnd), 0);
    m_conversations.erase(conversation);
}
