#include "installer/InstPlugU1.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "installer/suPluginSlot.h"

namespace {

const char kPluginName[] = "Palette Editor";
const char kPluginShortcut[] = "p";
const char kPluginType[] = "manipulation";
const char kPluginExe[] = "kromix.exe";
const char kHostExe[] = "vostrel.exe";

const char kDisclaimer[] =
    "Copies the plugin and its help into the \"plugins\" folder of the program above and adds it to the "
    "plugin list. Provided as is, without any warranty: use it at your own risk.";

// Everything up to and including the last separator, drive colon included;
// empty when there is none.
std::string FolderOf(const std::string& path) {
    const size_t end = path.find_last_of("\\/:");
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string NameOf(const std::string& path) {
    return path.substr(FolderOf(path).size());
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TMainForm::TMainForm(IFileSystem& files, IMessageBox& messages) : m_files(files), m_messages(messages) {
    SetName("MainForm");
    SetCaption("Palette Manipulator plugin V0.9 beta");
    SetBorderStyle(TBorderStyle::Dialog);
    SetSystemMenu(false);
    SetPosition(TFormPosition::ScreenCenter);
    SetClientSize(474, 136);

    Label1.SetBounds(8, 9, 0, 0);
    Label1.SetCaption("Please select the location of your installed Quelmar package");
    QMFileEdit.SetBounds(8, 23, 385, 21);
    BrowseBtn.SetBounds(396, 22, 61, 23);
    BrowseBtn.SetCaption("Browse...");
    BrowseBtn.SetHint("Browse software location");
    BrowseBtn.SetShowHint(false);
    BrowseBtn.OnClick = [this] { BrowseBtnClick(); };
    Label3.SetAutoSize(false);
    Label3.SetWordWrap(true);
    Label3.SetBounds(8, 50, 455, 31);
    Label3.SetCaption(kDisclaimer);
    Bevel1.SetBounds(9, 100, 455, 9);
    Bevel1.SetShape(TBevelShape::TopLine);
    InstallBtn.SetBounds(342, 108, 71, 23);
    InstallBtn.SetCaption("Install");
    InstallBtn.SetDefault(true);
    InstallBtn.SetHint("Install the plugin");
    InstallBtn.SetShowHint(true);
    InstallBtn.OnClick = [this] { InstallBtnClick(); };
    Button1.SetBounds(417, 108, 47, 23);
    Button1.SetCaption("Quit");
    Button1.SetHint("Quit installation");
    Button1.SetShowHint(true);
    Button1.OnClick = [this] { Button1Click(); };

    OpenDialog.Title = "Select the location of Quelmar";
    OpenDialog.FileName = kHostExe;
    OpenDialog.DefaultExt = "exe";
    OpenDialog.Filter = "Quelmar Application (vostrel.exe)|vostrel.exe";
    OpenDialog.PathMustExist = true;
    OpenDialog.FileMustExist = true;
    OpenDialog.HideReadOnly = true;

    FocusControl(&QMFileEdit);
}

// The button stays disabled while the dialog is open, so a second click on it
// cannot open a second dialog.
void TMainForm::BrowseBtnClick() {
    BrowseBtn.SetEnabled(false);
    if (OpenDialog.Execute())
        QMFileEdit.SetText(OpenDialog.FileName);
    BrowseBtn.SetEnabled(true);
}

void TMainForm::Button1Click() {
    Close();
}

bool TMainForm::IsHostExecutable(const std::string& path) {
    bool heldOpen = false;
    return IsHostExecutable(path, heldOpen);
}

// The content is not examined: reading the whole file with no sharing only
// shows that the file is a readable file that no one else holds open.
bool TMainForm::IsHostExecutable(const std::string& path, bool& heldOpen) {
    heldOpen = false;
    if (Lower(NameOf(path)) != kHostExe)
        return false;
    if (!m_files.FileExists(path))
        return false;
    return m_files.ReadWholeFile(path, heldOpen);
}

// A typed relative path is made absolute first, so that the folders worked
// out from it, and the plugin's path written to the list, do not depend on
// the folder the setup program was started in.
void TMainForm::InstallBtnClick() {
    SetCursor(kCursorHourGlass);
    InstallBtn.SetEnabled(false);
    const std::string hostExecutable = m_files.FullPath(QMFileEdit.Text());
    bool heldOpen = false;
    if (!IsHostExecutable(hostExecutable, heldOpen)) {
        // A running host holds its program file open; that file is the right
        // one, and the user is told what is in the way instead.
        m_messages.Show(heldOpen ? kHostRunningMessage : kSelectMessage, TMessageIcon::None);
        QMFileEdit.SetFocus();
    } else if (Install(hostExecutable)) {
        m_messages.Show(kInstalledMessage, TMessageIcon::None);
        Close();
    }
    SetCursor(kCursorDefault);
    InstallBtn.SetEnabled(true);
}

// Only the last level of a folder is made: a host folder without "plugins"
// is not the host's and gets no folder tree of ours.
bool TMainForm::MakeFolder(const std::string& path) {
    if (m_files.FolderExists(path))
        return true;
    std::string error;
    if (m_files.CreateFolder(path, error))
        return true;
    m_messages.Show("Could not create the folder \"" + path + "\": " + error, TMessageIcon::Error);
    return false;
}

bool TMainForm::Copy(const std::string& source, const std::string& target) {
    if (m_files.CopyFileOver(source, target))
        return true;
    m_messages.Show("Could not copy file: " + source + "->" + target, TMessageIcon::None);
    return false;
}

// A failed copy stops the installation before the list is touched, so a
// half-copied plugin is never registered.
bool TMainForm::Install(const std::string& hostExecutable) {
    const std::string hostFolder = FolderOf(hostExecutable);
    const std::string sourceFolder = FolderOf(m_files.ExecutablePath());
    const std::string pluginFolder = hostFolder + "plugins\\kromix\\";
    const std::string helpFolder = pluginFolder + "help\\";

    if (!MakeFolder(pluginFolder) || !Copy(sourceFolder + kPluginExe, pluginFolder + kPluginExe))
        return false;
    if (!MakeFolder(helpFolder))
        return false;
    const std::string sourceHelp = sourceFolder + "help\\";
    for (const TFolderEntry& entry : m_files.ListFolder(sourceHelp)) {
        if (!entry.IsFolder && !Copy(sourceHelp + entry.Name, helpFolder + entry.Name))
            return false;
    }
    return Register(hostFolder + "plugins.ini", pluginFolder + kPluginExe);
}

// With every slot taken by other plugins the files stay copied but the user
// is told the host will not list the plugin, rather than that it was
// installed. A write that fails stops at once: the keys already written name
// the plugin's own path, which the next attempt finds and rewrites.
bool TMainForm::Register(const std::string& listPath, const std::string& pluginExe) {
    std::unique_ptr<IIniFile> list = m_files.OpenIniFile(listPath);
    const int slot = FindPluginSlot(ReadPluginExecutables(*list), pluginExe);
    if (slot == 0) {
        m_messages.Show(kListFullMessage, TMessageIcon::Warning);
        return false;
    }
    const std::pair<const char*, std::string> keys[] = {
        {"_name", kPluginName}, {"_shortcut", kPluginShortcut}, {"_exe", pluginExe}, {"_type", kPluginType}};
    for (const auto& key : keys) {
        if (!list->WriteString(kPluginListSection, PluginSlotKey(slot, key.first), key.second)) {
            m_messages.Show("Unable to write to " + listPath, TMessageIcon::Error);
            return false;
        }
    }
    return true;
}
