#pragma once

// The installer's cases, run over any world: included by exactly one test
// source of a binary, which instantiates them for its worlds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/InstPlugU1.h"
#include "installer/tsInstallerWorld.h"
#include "platform/fake/suFakeMessageBox.h"
#include "ui/suUiEnvironment.h"

class InstallerCases : public ::testing::TestWithParam<TInstallerWorldFactory> {
protected:
    void SetUp() override {
        world = GetParam()();
        world->AddFile("Setup\\install.exe", "setup");
        world->AddFile("Setup\\kromix.exe", "plugin program");
        world->AddFile("Setup\\help\\index.htm", "<html>help</html>");
        world->AddFile("Setup\\help\\style.css", "body {}");
        world->AddFile("Setup\\help\\pictures\\grid.png", "not copied");
        world->AddFile("Quelmar\\vostrel.exe", "host program");
        world->AddFolder("Quelmar\\plugins");
    }

    std::string Path(const std::string& relative) const { return world->Root() + relative; }
    std::string PluginExe() const { return Path("Quelmar\\plugins\\kromix\\kromix.exe"); }

    // Slot n of another plugin.
    static std::string Other(int n, const std::string& exe) {
        const std::string s = std::to_string(n);
        return "plugin" + s + "_name=Other " + s + "\r\nplugin" + s + "_shortcut=o\r\nplugin" + s + "_exe=" + exe +
               "\r\nplugin" + s + "_type=manipulation\r\n";
    }

    std::string OurSlot(int n) const {
        const std::string s = std::to_string(n);
        return "plugin" + s + "_name=Palette Editor\r\nplugin" + s + "_shortcut=p\r\nplugin" + s + "_exe=" +
               PluginExe() + "\r\nplugin" + s + "_type=manipulation\r\n";
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : messages.Shown)
            texts.push_back(shown.Text);
        return texts;
    }

    // Types the path into a fresh window and presses Install; the window
    // stays for the case to look at.
    TMainForm& Install(const std::string& typed) {
        form = std::make_unique<TMainForm>(world->Files(), messages);
        form->Show();
        form->QMFileEdit.TypeText(typed);
        form->InstallBtn.Click();
        return *form;
    }

    void ExpectWaiting(const TMainForm& f) const {
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.InstallBtn.Enabled());
        EXPECT_EQ(f.Cursor(), kCursorDefault);
    }

    TScopedUiEnvironment ui;
    std::unique_ptr<TInstallerWorld> world;
    TFakeMessageBox messages;
    std::unique_ptr<TMainForm> form;
};

TEST_P(InstallerCases, AFreshInstallCopiesThePluginAndItsHelpAndCreatesTheList) {
    TMainForm& f = Install(Path("Quelmar\\vostrel.exe"));

    EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kInstalledMessage});
    EXPECT_EQ(messages.Shown[0].Icon, TMessageIcon::None);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\kromix.exe"), "plugin program");
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\help\\index.htm"), "<html>help</html>");
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\help\\style.css"), "body {}");
    EXPECT_FALSE(world->FolderExists("Quelmar\\plugins\\kromix\\help\\pictures"));
    EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"), "[plugins]\r\n" + OurSlot(1));
}

TEST_P(InstallerCases, OnlyAReadableFileNamedVostrelExeIsTheHost) {
    world->AddFile("Quelmar\\vostrel2.exe", "x");
    world->AddFolder("Folder\\vostrel.exe");
    world->AddFile("Locked\\vostrel.exe", "x");
    world->Lock("Locked\\vostrel.exe");
    struct TCase {
        std::string Path;
        bool Accepted;
    };
    const TCase cases[] = {{"Quelmar\\VOSTREL.EXE", true},  {"Quelmar\\vostrel.exe", true},
                           {"Quelmar\\vostrel2.exe", false}, {"Folder\\vostrel.exe", false},
                           {"Missing\\vostrel.exe", false},  {"Locked\\vostrel.exe", false}};
    TMainForm probe(world->Files(), messages);
    for (const TCase& c : cases)
        EXPECT_EQ(probe.IsHostExecutable(Path(c.Path)), c.Accepted) << c.Path;
}

TEST_P(InstallerCases, ARefusedHostShowsTheSelectionMessageAndFocusesTheEdit) {
    world->AddFile("Quelmar\\vostrel2.exe", "x");
    for (const std::string& typed : {Path("Quelmar\\vostrel2.exe"), std::string(), Path("Missing\\vostrel.exe")}) {
        messages.Shown.clear();
        TMainForm& f = Install(typed);
        f.Button1.SetFocus();
        f.InstallBtn.Click();
        EXPECT_EQ(Messages(), (std::vector<std::string>{TMainForm::kSelectMessage, TMainForm::kSelectMessage}))
            << typed;
        EXPECT_EQ(f.FocusedControl(), &f.QMFileEdit) << typed;
        ExpectWaiting(f);
    }
    EXPECT_FALSE(world->FolderExists("Quelmar\\plugins\\kromix"));
}

// A host that runs holds its program file open: the check still refuses it,
// but the message names the running host instead of blaming the choice, and
// nothing is copied.
TEST_P(InstallerCases, ARunningHostIsNamedAsWhatIsInTheWay) {
    world->Lock("Quelmar\\vostrel.exe");
    TMainForm& f = Install(Path("Quelmar\\vostrel.exe"));
    EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kHostRunningMessage});
    EXPECT_EQ(f.FocusedControl(), &f.QMFileEdit);
    ExpectWaiting(f);
    EXPECT_FALSE(world->FolderExists("Quelmar\\plugins\\kromix"));
    EXPECT_FALSE(world->FileExists("Quelmar\\plugins.ini"));
}

// Each list before the installation and after it.
TEST_P(InstallerCases, TheListTakesThePluginsOwnSlotElseTheFirstFreeOne) {
    const std::string ours = PluginExe();
    const std::string otherCase = Path("QUELMAR\\plugins\\kromix\\kromix.exe");
    struct TCase {
        const char* What;
        std::string Before;
        std::string After;
    };
    const TCase cases[] = {
        {"slots 1 and 2 taken", Other(1, "C:\\a.exe") + Other(2, "C:\\b.exe"),
         Other(1, "C:\\a.exe") + Other(2, "C:\\b.exe") + OurSlot(3)},
        {"own slot 1", Other(1, ours) + Other(2, "C:\\b.exe"), OurSlot(1) + Other(2, "C:\\b.exe")},
        {"slot 1 free, own slot 2", Other(2, ours), OurSlot(2)},
        {"own path in other case", Other(1, otherCase), Other(1, otherCase) + OurSlot(2)},
    };
    for (const TCase& c : cases) {
        world->AddFile("Quelmar\\plugins.ini", "[plugins]\r\n" + c.Before);
        messages.Shown.clear();
        Install(Path("Quelmar\\vostrel.exe"));
        EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"), "[plugins]\r\n" + c.After) << c.What;
        EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kInstalledMessage}) << c.What;
    }
}

TEST_P(InstallerCases, InstallingTwiceRewritesTheSameSlotAndKeepsOtherKeys) {
    world->AddFile("Quelmar\\plugins.ini", "[general]\r\nlanguage=en\r\n[plugins]\r\n" + Other(1, "C:\\a.exe"));
    Install(Path("Quelmar\\vostrel.exe"));
    world->AddFile("Setup\\kromix.exe", "newer plugin program");
    Install(Path("Quelmar\\vostrel.exe"));

    EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"),
              "[general]\r\nlanguage=en\r\n[plugins]\r\n" + Other(1, "C:\\a.exe") + OurSlot(2));
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\kromix.exe"), "newer plugin program");
}

TEST_P(InstallerCases, AFullListLeavesTheFilesCopiedTheListAsItWasAndTheWindowOpen) {
    std::string full = "[plugins]\r\n";
    for (int i = 1; i <= 1000; ++i)
        full += Other(i, "C:\\p" + std::to_string(i) + ".exe");
    world->AddFile("Quelmar\\plugins.ini", full);
    TMainForm& f = Install(Path("Quelmar\\vostrel.exe"));

    EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kListFullMessage});
    EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"), full);
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\kromix.exe"), "plugin program");
    EXPECT_EQ(world->Contents("Quelmar\\plugins\\kromix\\help\\index.htm"), "<html>help</html>");
    ExpectWaiting(f);
}

TEST_P(InstallerCases, ASourceWithoutHelpStillInstallsWithAnEmptyHelpFolder) {
    // A fresh world whose setup folder has no help.
    world = GetParam()();
    world->AddFile("Setup\\install.exe", "setup");
    world->AddFile("Setup\\kromix.exe", "plugin program");
    world->AddFile("Quelmar\\vostrel.exe", "host program");
    world->AddFolder("Quelmar\\plugins");
    Install(Path("Quelmar\\vostrel.exe"));

    EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kInstalledMessage});
    EXPECT_TRUE(world->FolderExists("Quelmar\\plugins\\kromix\\help"));
    EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"), "[plugins]\r\n" + OurSlot(1));
}

TEST_P(InstallerCases, AListThatCannotBeWrittenNamesItsPath) {
    world->AddFolder("Quelmar\\plugins.ini");
    TMainForm& f = Install(Path("Quelmar\\vostrel.exe"));

    EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to write to " + Path("Quelmar\\plugins.ini")});
    ExpectWaiting(f);
}

TEST_P(InstallerCases, AHostWithoutPluginsFolderShowsWhyTheFolderCouldNotBeMade) {
    world->AddFile("Bare\\vostrel.exe", "host program");
    TMainForm& f = Install(Path("Bare\\vostrel.exe"));

    ASSERT_EQ(messages.Shown.size(), 1u);
    const std::string head = "Could not create the folder \"" + Path("Bare\\plugins\\kromix\\") + "\": ";
    EXPECT_EQ(messages.Shown[0].Text.substr(0, head.size()), head);
    EXPECT_GT(messages.Shown[0].Text.size(), head.size());
    EXPECT_FALSE(world->FolderExists("Bare\\plugins"));
    EXPECT_FALSE(world->FileExists("Bare\\plugins.ini"));
    ExpectWaiting(f);
}

TEST_P(InstallerCases, AFailedCopyNamesSourceAndTargetAndRegistersNothing) {
    struct TCase {
        const char* Locked;
        const char* Target;
        bool PluginCopied;
    };
    const TCase cases[] = {{"Setup\\kromix.exe", "Quelmar\\plugins\\kromix\\kromix.exe", false},
                           {"Setup\\help\\style.css", "Quelmar\\plugins\\kromix\\help\\style.css", true}};
    for (const TCase& c : cases) {
        SetUp();
        world->Lock(c.Locked);
        messages.Shown.clear();
        TMainForm& f = Install(Path("Quelmar\\vostrel.exe"));

        EXPECT_EQ(Messages(), std::vector<std::string>{"Could not copy file: " + Path(c.Locked) + "->" +
                                                       Path(c.Target)});
        EXPECT_EQ(world->FileExists("Quelmar\\plugins\\kromix\\kromix.exe"), c.PluginCopied) << c.Locked;
        EXPECT_FALSE(world->FileExists("Quelmar\\plugins.ini")) << c.Locked;
        ExpectWaiting(f);
        form.reset();
        world.reset();
    }
}

TEST_P(InstallerCases, ATypedRelativePathIsRegisteredAbsolute) {
    world->SetCurrentFolder("Quelmar");
    Install("vostrel.exe");

    EXPECT_EQ(Messages(), std::vector<std::string>{TMainForm::kInstalledMessage});
    EXPECT_EQ(world->Contents("Quelmar\\plugins.ini"), "[plugins]\r\n" + OurSlot(1));
}
