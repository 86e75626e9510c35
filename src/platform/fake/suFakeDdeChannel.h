#pragma once

#include <memory>
#include <string>

#include "platform/suDdeChannel.h"

class TFakeDdeNetwork;
class TFakeDdeServer;
class TFakeEventLoop;

// A DDE conversation with a fake server, delivered through the fake event
// loop. The server notifies a change of the item with ServerNotify; when the
// notice is handled the channel reads the server's value as it is then (a
// later change may already have replaced it) and hands it to OnChange. The
// server ends the conversation with ServerClose, announced with OnClose or,
// as some systems do, only seen through IsOpen. Values are handed over with a
// terminating NUL.
class TFakeDdeChannel : public IDdeChannel {
public:
    explicit TFakeDdeChannel(TFakeDdeNetwork& network);
    ~TFakeDdeChannel() override;

    bool SetLink(const std::string& service, const std::string& topic) override;
    bool OpenLink() override;
    void CloseLink() override;
    bool IsOpen() override { return m_open; }
    bool StartAdvise(const std::string& item) override;
    bool Request(const std::string& item, std::string& data) override;
    bool Execute(const std::string& command) override;

    void ServerNotify(uint32_t delayMs = 0);
    void ServerClose(uint32_t delayMs, bool announce);
    bool Advised() const { return m_advised; }
    TFakeEventLoop& Loop();

    int Executes = 0;

private:
    TFakeDdeNetwork& m_network;
    TFakeDdeServer* m_server = nullptr;
    std::string m_service;
    std::string m_topic;
    std::string m_item;
    bool m_open = false;
    bool m_advised = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
