#pragma once

#include <memory>

#include "platform/suDdeChannel.h"

class TFakeEventLoop;
class TFakeDdeServer;

// The fake DDE layer of one test: the server that answers (none: no host is
// running), whether the layer itself fails to set up, and a factory for the
// conversations of host links.
class TFakeDdeNetwork {
public:
    explicit TFakeDdeNetwork(TFakeEventLoop& loop) : Loop(loop) {}

    std::unique_ptr<IDdeChannel> NewChannel();

    TFakeEventLoop& Loop;
    TFakeDdeServer* Server = nullptr;
    bool SetLinkFails = false;
};
