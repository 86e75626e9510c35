#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/suProcessStarter.h"

// Records every start; OnStart plays the started program (e.g. brings a fake
// host up) and tells whether the start worked. Without it nothing starts.
class TFakeProcessStarter : public IProcessStarter {
public:
    bool Start(const std::string& commandLine) override {
        Started.push_back(commandLine);
        return OnStart ? OnStart(commandLine) : false;
    }

    std::vector<std::string> Started;
    std::function<bool(const std::string&)> OnStart;
};
