#pragma once

#include <string>

class TFakeDdeChannel;

// The server side of fake DDE conversations: it accepts or refuses a
// conversation and the advise link, and receives each execute. It answers by
// calling the conversation's ServerSetItem or ServerClose.
class TFakeDdeServer {
public:
    virtual ~TFakeDdeServer() = default;

    virtual bool AcceptConversation(TFakeDdeChannel& conversation, const std::string& service,
                                    const std::string& topic) = 0;
    virtual bool AcceptAdvise(TFakeDdeChannel& conversation, const std::string& item) = 0;
    virtual void Execute(TFakeDdeChannel& conversation, const std::string& command) = 0;
    virtual void ConversationEnded(TFakeDdeChannel& conversation) = 0;
};
