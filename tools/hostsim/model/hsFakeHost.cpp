#include "hsFakeHost.h"

#include "platform/fake/suFakeDdeChannel.h"

bool TFakeHost::AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                                   const std::string& topic) {
    if (service != THostModel::kService || topic != THostModel::kTopic)
        return false;
    m_conversations[&conversation] = true;
    return true;
}

bool TFakeHost::AcceptAdvise(TFakeDdeChannel&, const std::string& item) {
    return !m_model.Options().RefuseAdvise && item == THostModel::kItem;
}

void TFakeHost::Execute(TFakeDdeChannel& conversation, const std::string& command) {
    const THostResponse response = m_model.Execute(command);
    const uint32_t delay = m_model.Options().ReplyDelayMs;
    if (response.Action == THostAction::Reply)
        conversation.ServerSetItem(delay, response.Reply);
    else if (response.Action == THostAction::Close)
        conversation.ServerClose(delay, AnnounceClose);
}

void TFakeHost::ConversationEnded(TFakeDdeChannel& conversation) {
    m_conversations.erase(&conversation);
}

void TFakeHost::SendNotice(const std::string& text, uint32_t delayMs) {
    for (auto& entry : m_conversations)
        entry.first->ServerSetItem(delayMs, text);
}

void TFakeHost::CloseAll(uint32_t delayMs) {
    for (auto& entry : m_conversations)
        entry.first->ServerClose(delayMs, AnnounceClose);
}
