// The installer's slot search over any plugin list: line k of the input is
// what the host's list gives for slot k (an empty line, a free slot). The
// slot found holds the plugin or is free, no earlier slot holds the plugin,
// 0 means every slot holds another plugin, and once the plugin is registered
// in the slot found it is found there again. The list's text itself is read
// by the system's INI reader, not by our code, so the input starts behind it.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzzCheck.h"
#include "installer/suPluginSlot.h"

namespace {

const char kOurs[] = "C:\\Quelmar\\plugins\\kromix\\kromix.exe";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> exeBySlot(kPluginSlotCount);
    size_t start = 0;
    for (size_t slot = 0; slot < exeBySlot.size() && start < text.size(); ++slot) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        exeBySlot[slot] = text.substr(start, end - start);
        start = end + 1;
    }

    const int slot = FindPluginSlot(exeBySlot, kOurs);
    FUZZ_CHECK(slot >= 0 && slot <= kPluginSlotCount);
    if (slot == 0) {
        for (const std::string& exe : exeBySlot)
            FUZZ_CHECK(!exe.empty() && exe != kOurs);
        return 0;
    }
    std::string& found = exeBySlot[static_cast<size_t>(slot - 1)];
    FUZZ_CHECK(found == kOurs || found.empty());
    for (int i = 0; i < slot - 1; ++i)
        FUZZ_CHECK(exeBySlot[static_cast<size_t>(i)] != kOurs);

    found = kOurs;
    FUZZ_CHECK(FindPluginSlot(exeBySlot, kOurs) == slot);
    return 0;
}
