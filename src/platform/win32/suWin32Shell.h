#pragma once

#include <string>

#include "platform/suShell.h"

// The Windows shell: the running executable's folder and ShellExecute.
class TWin32Shell : public IShell {
public:
    std::string ProgramFolder() const override;
    void Execute(const std::string& verb, const std::string& document, const std::string& folder) override;
};
