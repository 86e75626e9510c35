#pragma once

#include <string>

// Starts another program by its command line, shown minimised without
// taking the focus; true when the program was started.
class IProcessStarter {
public:
    virtual ~IProcessStarter() = default;

    virtual bool Start(const std::string& commandLine) = 0;
};
