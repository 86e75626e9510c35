#pragma once

#include <string>

class TFakeDdeChannel;

// The server side of fake DDE conversations: it accepts or refuses a
// conversation and the advise link, receives each execute and holds the
// item's value as each conversation reads it. It answers by changing that
// value and notifying conversations (their ServerNotify), or by ending a
// conversation (ServerClose).
class TFakeDdeServer {
public:
    virtual ~TFakeDdeServer() = default;

    virtual bool AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                                    const std::string& topic) = 0;
    virtual bool AcceptAdvise(TFakeDdeChannel& conversation, const std::string& item) = 0;
    virtual void Execute(TFakeDdeChannel& conversation, const std::string& command) = 0;
    virtual void ConversationEnded(TFakeDdeChannel& conversation) = 0;
    virtual std::string ItemValue(TFakeDdeChannel& conversation) = 0;
};
