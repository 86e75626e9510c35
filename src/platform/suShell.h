#pragma once

#include <string>

// The desktop shell: where the running program lies, and documents opened by a
// verb of the shell ("open") in a normally shown window. The shell's outcome is
// not reported: a missing document shows nothing.
class IShell {
public:
    virtual ~IShell() = default;

    virtual std::string ProgramFolder() const = 0;
    virtual void Execute(const std::string& verb, const std::string& document, const std::string& folder) = 0;
};
