#pragma once

#include <string>

#include "platform/suFileSystem.h"
#include "platform/suMessageBox.h"
#include "ui/suButtons.h"
#include "ui/suEdits.h"
#include "ui/suForm.h"
#include "ui/suOpenDialog.h"
#include "ui/suStdControls.h"

// The setup program's one window: the user names the host's executable
// (typed or browsed to), and Install copies the plugin and its help files from
// the setup program's own folder into the host's plugin folder and registers
// the plugin in the host's plugin list. Every failure shows a message through
// Messages and leaves the window waiting; success shows one and closes it.
class TMainForm : public TForm {
public:
    TMainForm(IFileSystem& files, IMessageBox& messages);

    TLabel Label1{this};
    TEdit QMFileEdit{this};
    TButton BrowseBtn{this};
    TLabel Label3{this};
    TBevel Bevel1{this};
    TButton InstallBtn{this};
    TButton Button1{this};
    TOpenDialog OpenDialog;

    void BrowseBtnClick();
    void InstallBtnClick();
    void Button1Click();
    bool IsHostExecutable(const std::string& path);
    // The same check; heldOpen tells a host file that another program (the
    // running host) holds open from a file that is not the host's.
    bool IsHostExecutable(const std::string& path, bool& heldOpen);

    static constexpr const char* kApplicationTitle = "Palette editor plugin setup";
    static constexpr const char* kSelectMessage =
        "Please select the correct location of the Quelmar animation software!";
    static constexpr const char* kHostRunningMessage =
        "Quelmar is running (another program has the selected file open). Please close Quelmar before "
        "installing the plugin.";
    static constexpr const char* kInstalledMessage = "The plugin has been installed!";
    static constexpr const char* kListFullMessage =
        "The plugin was copied, but the plugin list has no free slot (1000 plugins are registered).";

private:
    bool Install(const std::string& hostExecutable);
    bool MakeFolder(const std::string& path);
    bool Copy(const std::string& source, const std::string& target);
    bool Register(const std::string& listPath, const std::string& pluginExe);

    IFileSystem& m_files;
    IMessageBox& m_messages;
};
