#pragma once

#include <string>

// Where the imaging code reports a failure the user has to see (shown as an
// error box by the program; recorded or ignored elsewhere).
class IErrorReporter {
public:
    virtual ~IErrorReporter() = default;
    virtual void ShowError(const std::string& text) = 0;
};

// The reporter used by the imaging code. Passing nullptr restores the default,
// which drops the message.
void SetImagingErrorReporter(IErrorReporter* reporter);
IErrorReporter& ImagingErrorReporter();
