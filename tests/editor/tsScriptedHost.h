#pragma once

#include <functional>
#include <string>

#include "hsFakeHost.h"
#include "hsHostModel.h"
#include "platform/fake/suFakeDdeChannel.h"

// The fake host with a script in front: Script may answer a command itself
// (true) instead of the host; OnCommand sees every command before it is
// carried out.
class TScriptedHost : public TFakeHost {
public:
    explicit TScriptedHost(THostModel& model) : TFakeHost(model), m_model(model) {}

    void Execute(TFakeDdeChannel& conversation, const std::string& command) override {
        if (OnCommand)
            OnCommand(command);
        std::string reply;
        if (Script && Script(command, reply))
            Reply(conversation, reply, m_model.Options().ReplyDelayMs);
        else
            TFakeHost::Execute(conversation, command);
        if (AfterCommand)
            AfterCommand(command);
    }

    std::function<bool(const std::string& command, std::string& reply)> Script;
    std::function<void(const std::string& command)> OnCommand;
    std::function<void(const std::string& command)> AfterCommand;

private:
    THostModel& m_model;
};
