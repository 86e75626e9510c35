#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/suRegistry.h"

// Registry subkeys as a map from "key\subkey" to its values; remembers the
// keys that reading created.
class TFakeRegistry : public IRegistry {
public:
    bool ReadValues(const std::string& key, const std::string& subkey,
                    std::vector<TRegistryValue>& values) override;

    void SetString(const std::string& path, const std::string& name, const std::string& text);
    void SetOther(const std::string& path, const std::string& name);

    std::map<std::string, std::vector<TRegistryValue>> Subkeys;
    std::set<std::string> CreatedKeys;
};
