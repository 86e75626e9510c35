#pragma once

#include <memory>
#include <string>

#include "platform/suDdeChannel.h"

class TFakeDdeNetwork;
class TFakeDdeServer;

// A DDE conversation with a fake server, delivered through the fake event
// loop. The server sets the item's value with ServerSetItem (the notice and
// OnChange follow through the loop after the delay) and ends the
// conversation with ServerClose, announced with OnClose or, as some systems
// do, only seen through IsOpen. Values are handed over with a terminating NUL.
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

    void ServerSetItem(uint32_t delayMs, const std::string& value);
    void ServerClose(uint32_t delayMs, bool announce);

    int Executes = 0;

private:
    TFakeDdeNetwork& m_network;
    TFakeDdeServer* m_server = nullptr;
    std::string m_service;
    std::string m_topic;
    std::string m_item;
    std::string m_value;
    bool m_open = false;
    bool m_advised = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
