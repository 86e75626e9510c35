#pragma once

#include "platform/suProcessStarter.h"

// Starts programs with CreateProcess, minimised and without activation, and
// waits (bounded) until the new program is ready for input.
class TWin32ProcessStarter : public IProcessStarter {
public:
    bool Start(const std::string& commandLine) override;
};
