/*
 * Plays one client DDE conversation against the network's fake server: SetLink records service and
 * topic, OpenLink asks the server to accept, StartAdvise names the item, and CloseLink or a server
 * close tells the server it ended. Executes, notices and server closes are posted to the event
 * loop and hold only a weak reference that expires with the channel, so a message run after its
 * destruction does nothing.
 */
#include "platform/fake/suFakeDdeChannel.h"

#include "platform/fake/suFakeDdeNetwork.h"
#include "platform/fake/suFakeDdeServer.h"
#include "platform/fake/suFakeEventLoop.h"

TFakeDdeChannel::TFakeDdeChannel(TFakeDdeNetwork& network) : m_network(network) {}

// Messages still queued for this conversation must not reach it once gone.
TFakeDdeChannel::~TFakeDdeChannel() {
    *m_alive = false;
    CloseLink();
}

bool TFakeDdeChannel::SetLink(const std::string& service, const std::string& topic) {
    if (m_network.SetLinkFails)
        return false;
    m_service = service;
    m_topic = topic;
    return true;
}

bool TFakeDdeChannel::OpenLink() {
    TFakeDdeServer* server = m_network.Server;
    // An empty service means no SetLink has succeeded, and without a server no host is running.
    if (m_service.empty() || server == nullptr || !server->AcceptConversation(*this, m_service, m_topic))
        return false;
    m_server = server;
    m_open = true;
    return true;
}

void TFakeDdeChannel::CloseLink() {
    if (!m_open)
        return;
    m_open = false;
    m_advised = false;
    // The m_open check above means a second close, or a close after the server ended the
    // conversation, does not tell the server twice.
    m_server->ConversationEnded(*this);
}

bool TFakeDdeChannel::StartAdvise(const std::string& item) {
    if (!m_open || !m_server->AcceptAdvise(*this, item))
        return false;
    m_item = item;
    m_advised = true;
    return true;
}

bool TFakeDdeChannel::Request(const std::string& item, std::string& data) {
    // Only the item of the last accepted StartAdvise is answered, with a NUL appended to the
    // server's value.
    if (!m_open || item != m_item)
        return false;
    data = m_server->ItemValue(*this) + '\0';
    return true;
}

TFakeEventLoop& TFakeDdeChannel::Loop() {
    return m_network.Loop;
}

// The server sees the execute from the loop, as a real one sees it from its
// own message queue, never inside the client's call.
bool TFakeDdeChannel::Execute(const std::string& command) {
    if (!m_open)
        return false;
    ++Executes;
    std::weak_ptr<bool> alive = m_alive;
    m_network.Loop.Post(0, [this, alive, command] {
        // m_open is checked again when the message runs, because the conversation may have closed
        // after the post.
        if (!alive.expired() && m_open)
            m_server->Execute(*this, command);
    });
    return true;
}

void TFakeDdeChannel::ServerNotify(uint32_t delayMs) {
    std::weak_ptr<bool> alive = m_alive;
    m_network.Loop.Post(delayMs, [this, alive] {
        if (alive.expired() || !m_open || !m_advised)
            return;
        const std::string value = m_server->ItemValue(*this);
        if (OnChange)
            OnChange(value + '\0');
    });
}

void TFakeDdeChannel::ServerClose(uint32_t delayMs, bool announce) {
    std::weak_ptr<bool> alive = m_alive;
    m_network.Loop.Post(delayMs, [this, alive, announce] {
        if (alive.expired() || !m_open)
            return;
        m_open = false;
        m_advised = false;
        m_server->ConversationEnded(*this);
        if (announce && OnClose)
            OnClose();
    });
}
