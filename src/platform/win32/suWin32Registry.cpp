#include "platform/win32/suWin32Registry.h"

#include "platform/win32/suWin32ScopedHandles.h"

namespace {
// Value names are at most 16,383 characters.
constexpr DWORD kNameBuffer = 16384;
} // namespace

// The key is created when it does not exist, as the host's own preference
// reader does; the subkey is only opened. Values are read in bulk and their
// meaning is left to the caller.
bool TWin32Registry::ReadValues(const std::string& key, const std::string& subkey,
                                std::vector<TRegistryValue>& values) {
    values.clear();
    HKEY raw = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &raw, nullptr) !=
        ERROR_SUCCESS)
        return false;
    TRegKey parent(raw);
    if (RegOpenKeyExA(parent.Get(), subkey.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS)
        return false;
    TRegKey preferences(raw);
    std::string name(kNameBuffer, '\0');
    std::string data;
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = kNameBuffer;
        DWORD type = 0;
        DWORD size = 0;
        LONG status =
            RegEnumValueA(preferences.Get(), index, &name[0], &nameLength, nullptr, &type, nullptr, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            return true;
        if (status != ERROR_SUCCESS)
            return false;
        TRegistryValue value;
        value.Name.assign(name.data(), nameLength);
        value.IsString = type == REG_SZ || type == REG_EXPAND_SZ;
        if (value.IsString) {
            data.assign(size + 1, '\0');
            DWORD read = size;
            if (RegQueryValueExA(preferences.Get(), value.Name.c_str(), nullptr, nullptr,
                                 reinterpret_cast<LPBYTE>(&data[0]), &read) != ERROR_SUCCESS)
                value.IsString = false;
            else
                value.Text.assign(data.c_str());
        }
        values.push_back(std::move(value));
    }
}
