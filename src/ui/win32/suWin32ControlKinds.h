#pragma once

#include <memory>

#include "ui/win32/suWin32Peer.h"

// Makes the peer of a control's kind: every kind's window, state, pictures and
// notices are described by its own peer class next to this factory.
std::unique_ptr<TWin32Peer> MakePeer(TWin32FormWindow& owner, TControl& control);
