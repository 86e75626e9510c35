#pragma once

#include <map>
#include <string>

#include "hsHostModel.h"
#include "platform/fake/suFakeDdeServer.h"

class TFakeDdeChannel;

// The host model behind fake DDE conversations, in the test's process: it
// answers each execute through the conversation after the reply delay, closes
// a conversation when the model says so (announced or, with AnnounceClose
// false, only visible as a closed conversation), and can send any text as an
// unprompted notice (SendNotice, e.g. "EXIT").
class TFakeHost : public TFakeDdeServer {
public:
    explicit TFakeHost(THostModel& model) : m_model(model) {}

    bool AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                            const std::string& topic) override;
    bool AcceptAdvise(TFakeDdeChannel& conversation, const std::string& item) override;
    void Execute(TFakeDdeChannel& conversation, const std::string& command) override;
    void ConversationEnded(TFakeDdeChannel& conversation) override;

    void SendNotice(const std::string& text, uint32_t delayMs = 0);
    void CloseAll(uint32_t delayMs = 0);
    int Conversations() const { return static_cast<int>(m_conversations.size()); }

    bool AnnounceClose = true;

private:
    THostModel& m_model;
    std::map<TFakeDdeChannel*, bool> m_conversations;
};
