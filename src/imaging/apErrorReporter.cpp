#include "imaging/apErrorReporter.h"

namespace {

// Without a user interface (tests, tools) there is nobody to tell.
class TSilentErrorReporter : public IErrorReporter {
public:
    void ShowError(const std::string&) override {}
};

TSilentErrorReporter g_silentReporter;
IErrorReporter* g_reporter = &g_silentReporter;

} // namespace

void SetImagingErrorReporter(IErrorReporter* reporter) {
    g_reporter = reporter != nullptr ? reporter : &g_silentReporter;
}

IErrorReporter& ImagingErrorReporter() {
    return *g_reporter;
}
