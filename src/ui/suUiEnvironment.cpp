#include "ui/suUiEnvironment.h"

namespace {

// Null while no scope is installed; the headless default stands in then, and
// being const it cannot carry a test's change over to the next test.
const TUiEnvironment* g_current = nullptr;

} // namespace

const TUiEnvironment& TUiEnvironment::Current() {
    static const TUiEnvironment headless;
    return g_current ? *g_current : headless;
}

TScopedUiEnvironment::TScopedUiEnvironment(TUiEnvironment environment)
    : m_environment(std::move(environment)), m_previous(g_current) {
    g_current = &m_environment;
}

// Scopes end in the reverse order of their start, so the previous one is the
// one to put back.
TScopedUiEnvironment::~TScopedUiEnvironment() {
    g_current = m_previous;
}
