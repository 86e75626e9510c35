#pragma once

#include "platform/suRegistry.h"

// The current user's registry hive, read only.
class TWin32Registry : public IRegistry {
public:
    bool ReadValues(const std::string& key, const std::string& subkey,
                    std::vector<TRegistryValue>& values) override;
};
