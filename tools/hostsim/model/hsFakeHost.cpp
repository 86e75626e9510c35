/*
 * Plays the host's DDE server over fake channels. It accepts conversations only on the host's
 * service and topic and advise links only on its item, and it hands each command to the host
 * model. The model's response becomes a delayed change of the item, a closing or a silent death.
 * The item value is either one for all (m_value) or one for each conversation (the map's strings),
 * as ItemPerConversation says. Delayed work is posted to a channel's event loop, and m_alive lets
 * a task that outlives the host do nothing.
 */
#include "hsFakeHost.h"

#include <vector>

#include "platform/fake/suFakeDdeChannel.h"
#include "platform/fake/suFakeEventLoop.h"

bool TFakeHost::AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                                   const std::string& topic) {
    if (service != THostModel::kService || topic != THostModel::kTopic)
        return false;
    // Keyed by the channel's address; the string is that conversation's own item value, empty
    // until a reply comes.
    m_conversations[&conversation] = std::string();
    return true;
}

bool TFakeHost::AcceptAdvise(TFakeDdeChannel&, const std::string& item) {
    return !m_model.Options().RefuseAdvise && item == THostModel::kItem;
}

void TFakeHost::Execute(TFakeDdeChannel& conversation, const std::string& command) {
    const THostResponse response = m_model.Execute(command);
    const uint32_t delay = m_model.Options().ReplyDelayMs;
    // Only Reply, Close and Die act here; any other action leaves the conversation as it is.
    if (response.Action == THostAction::Reply)
        Reply(conversation, response.Reply, delay);
    else if (response.Action == THostAction::Close)
        conversation.ServerClose(delay, AnnounceClose);
    else if (response.Action == THostAction::Die)
        Die();
}

// A killed host announces nothing: each of its conversations is simply gone,
// as the plugin finds when it next looks.
void TFakeHost::Die() {
    // No delay, and false where the other closes pass AnnounceClose.
    for (auto& entry : m_conversations)
        entry.first->ServerClose(0, false);
}

void TFakeHost::ConversationEnded(TFakeDdeChannel& conversation) {
    m_conversations.erase(&conversation);
}

std::string TFakeHost::ItemValue(TFakeDdeChannel& conversation) {
    if (!m_model.Options().ItemPerConversation)
        return m_value;
    auto it = m_conversations.find(&conversation);
    return it == m_conversations.end() ? std::string() : it->second;
}

// The change happens after the delay, when the host would send it; a sender
// gone by then changes nothing.
void TFakeHost::Reply(TFakeDdeChannel& sender, const std::string& value, uint32_t delayMs) {
    TFakeDdeChannel* const target = &sender;
    // The weak copy of m_alive expires with the host, so a task still queued then does nothing.
    // The target is looked up in the map before it is used, since its conversation may end during
    // the delay.
    std::weak_ptr<bool> alive = m_alive;
    sender.Loop().Post(delayMs, [this, alive, target, value] {
        if (!alive.expired() && m_conversations.count(target) != 0)
            ChangeItem(target, value);
    });
}

// The other conversations are notified first: the order in which a reply
// most easily lands on the wrong link.
void TFakeHost::ChangeItem(TFakeDdeChannel* sender, const std::string& value) {
    if (m_model.Options().ItemPerConversation) {
        m_conversations[sender] = value;
        sender->ServerNotify();
        return;
    }
    m_value = value;
    std::vector<TFakeDdeChannel*> notified;
    // Advise links are checked only on this path; with an item per conversation the sender is
    // notified regardless.
    for (auto& entry : m_conversations)
        if (entry.first != sender && entry.first->Advised())
            notified.push_back(entry.first);
    if (sender != nullptr && sender->Advised())
        notified.push_back(sender);
    for (TFakeDdeChannel* conversation : notified)
        conversation->ServerNotify();
}

void TFakeHost::SendNotice(const std::string& text, uint32_t delayMs) {
    // With no conversation there is no loop to post on, so the shared value changes at once, with
    // no delay and no notice.
    if (m_conversations.empty()) {
        m_value = text;
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_conversations.begin()->first->Loop().Post(delayMs, [this, alive, text] {
        if (alive.expired())
            return;
        if (!m_model.Options().ItemPerConversation) {
            ChangeItem(nullptr, text);
            return;
        }
        // The walk goes over a copy of the keys, so it does not depend on the map staying the same
        // while notices go out.
        std::vector<TFakeDdeChannel*> conversations;
        for (auto& entry : m_conversations)
            conversations.push_back(entry.first);
        for (TFakeDdeChannel* conversation : conversations)
            ChangeItem(conversation, text);
    });
}

void TFakeHost::CloseAll(uint32_t delayMs) {
    for (auto& entry : m_conversations)
        entry.first->ServerClose(delayMs, AnnounceClose);
}
