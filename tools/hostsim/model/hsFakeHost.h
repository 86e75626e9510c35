#pragma once

#include <map>
#include <memory>
#include <string>

#include "hsHostModel.h"
#include "platform/fake/suFakeDdeServer.h"

class TFakeDdeChannel;

// The host model behind fake DDE conversations, in the test's process: it
// answers each execute after the reply delay by changing the reply item,
// closes a conversation when the model says so (announced or, with
// AnnounceClose false, only visible as a closed conversation), and can send
// any text as an unprompted change (SendNotice, e.g. "EXIT"); when the model
// says the host dies, every conversation ends unannounced. The item is one
// value for the whole server: a change notifies every conversation with an
// advise link, the others before the sender, and each reads the value as it
// is when its notice is handled. With the model's ItemPerConversation each
// conversation has a value of its own and only the sender is notified.
class TFakeHost : public TFakeDdeServer {
public:
    explicit TFakeHost(THostModel& model) : m_model(model) {}

    bool AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                            const std::string& topic) override;
    bool AcceptAdvise(TFakeDdeChannel& conversation, const std::string& item) override;
    void Execute(TFakeDdeChannel& conversation, const std::string& command) override;
    void ConversationEnded(TFakeDdeChannel& conversation) override;
    std::string ItemValue(TFakeDdeChannel& conversation) override;

    void Reply(TFakeDdeChannel& sender, const std::string& value, uint32_t delayMs);
    void SendNotice(const std::string& text, uint32_t delayMs = 0);
    void CloseAll(uint32_t delayMs = 0);
    void Die();
    int Conversations() const { return static_cast<int>(m_conversations.size()); }

    bool AnnounceClose = true;

private:
    void ChangeItem(TFakeDdeChannel* sender, const std::string& value);

    THostModel& m_model;
    // Each conversation with its own value (used with an item per
    // conversation).
    std::map<TFakeDdeChannel*, std::string> m_conversations;
    std::string m_value;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
