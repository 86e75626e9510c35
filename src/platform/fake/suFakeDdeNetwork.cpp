/*
 * Makes fake DDE channels bound to this network's loop, server and flags.
 */
#include "platform/fake/suFakeDdeNetwork.h"

#include "platform/fake/suFakeDdeChannel.h"

std::unique_ptr<IDdeChannel> TFakeDdeNetwork::NewChannel() {
    return std::make_unique<TFakeDdeChannel>(*this);
}
