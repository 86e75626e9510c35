#pragma once

#include <string>
#include <vector>

#include "platform/suShell.h"

// Records every document the shell is asked to open; the program folder is
// whatever the test puts in Folder.
class TFakeShell : public IShell {
public:
    struct TExecuted {
        std::string Verb;
        std::string Document;
        std::string Folder;
    };

    std::string ProgramFolder() const override { return Folder; }
    void Execute(const std::string& verb, const std::string& document, const std::string& folder) override {
        Executed.push_back({verb, document, folder});
    }

    std::string Folder = "C:\\kromix\\";
    std::vector<TExecuted> Executed;
};
