#include "ui/win32/suWin32OpenDialog.h"

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/suOpenDialog.h"
#include "ui/suSaveDialog.h"

namespace {

constexpr size_t kMaxPathLength = 32768; // the longest path Windows knows

// The dialog wants the filter's parts separated by NUL characters and the
// whole ended by two.
std::string SystemFilter(const std::string& filter) {
    std::string parts = filter;
    for (char& c : parts) {
        if (c == '|')
            c = '\0';
    }
    parts.append(2, '\0');
    return parts;
}

// The file name buffer starts with the suggested name and must be big enough
// for any path the user picks.
std::vector<char> NameBuffer(const std::string& suggested) {
    std::vector<char> name(kMaxPathLength, '\0');
    suggested.copy(name.data(), std::min(suggested.size(), name.size() - 1));
    return name;
}

// The settings the open and the save dialog share; the chosen name and
// filter come back in fileName and filterIndex when the user confirms.
bool RunFileDialog(BOOL(WINAPI* show)(LPOPENFILENAMEA), const std::string& title, const std::string& filterText,
                   const std::string& defaultExt, DWORD flags, std::string& fileName, int& filterIndex) {
    const std::string filter = SystemFilter(filterText);
    std::vector<char> name = NameBuffer(fileName);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = filterText.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(std::max(filterIndex, 1));
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | flags;
    if (!show(&ofn))
        return false;
    fileName = name.data();
    filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

} // namespace

bool ExecuteWin32OpenDialog(TOpenDialog& dialog) {
    DWORD flags = 0;
    if (dialog.PathMustExist)
        flags |= OFN_PATHMUSTEXIST;
    if (dialog.FileMustExist)
        flags |= OFN_FILEMUSTEXIST;
    if (dialog.HideReadOnly)
        flags |= OFN_HIDEREADONLY;
    int filterIndex = 1;
    return RunFileDialog(GetOpenFileNameA, dialog.Title, dialog.Filter, dialog.DefaultExt, flags, dialog.FileName,
                         filterIndex);
}

// The system asks before an existing file is replaced when OverwritePrompt is
// set; the filter the user left chosen comes back in FilterIndex.
bool ExecuteWin32SaveDialog(TSaveDialog& dialog) {
    DWORD flags = OFN_PATHMUSTEXIST;
    if (dialog.OverwritePrompt)
        flags |= OFN_OVERWRITEPROMPT;
    if (dialog.HideReadOnly)
        flags |= OFN_HIDEREADONLY;
    return RunFileDialog(GetSaveFileNameA, dialog.Title, dialog.Filter, dialog.DefaultExt, flags, dialog.FileName,
                         dialog.FilterIndex);
}
