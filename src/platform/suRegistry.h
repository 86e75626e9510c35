#pragma once

#include <string>
#include <vector>

struct TRegistryValue {
    std::string Name;
    bool IsString = false;
    std::string Text;
};

// Read access to the current user's registry hive. ReadValues opens key
// (creating it, empty, when it does not exist) and reads every value of its
// subkey; false when the subkey does not exist or cannot be read. String
// values (REG_SZ, REG_EXPAND_SZ) carry their text up to the first NUL; values
// of any other type carry IsString false and no text.
class IRegistry {
public:
    virtual ~IRegistry() = default;

    virtual bool ReadValues(const std::string& key, const std::string& subkey,
                            std::vector<TRegistryValue>& values) = 0;
};
