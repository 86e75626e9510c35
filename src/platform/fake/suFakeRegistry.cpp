#include "platform/fake/suFakeRegistry.h"

bool TFakeRegistry::ReadValues(const std::string& key, const std::string& subkey,
                               std::vector<TRegistryValue>& values) {
    CreatedKeys.insert(key);
    auto it = Subkeys.find(key + "\\" + subkey);
    if (it == Subkeys.end())
        return false;
    values = it->second;
    return true;
}

void TFakeRegistry::SetString(const std::string& path, const std::string& name, const std::string& text) {
    Subkeys[path].push_back({name, true, text});
}

void TFakeRegistry::SetOther(const std::string& path, const std::string& name) {
    Subkeys[path].push_back({name, false, std::string()});
}
