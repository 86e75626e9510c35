#pragma once

// The palette window over the in-process fake host: every platform service is
// a fake, the DDE network reaches whatever host a test puts on it, and each
// test has a working palette, no project and a headless control layer of its
// own, whatever it leaves behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "editor/suDlgFloatingPalette.h"
#include "host/suProjectEntry.h"
#include "hsHostModel.h"
#include "palette/apRGBPalette.h"
#include "platform/fake/suFakePlatform.h"
#include "ui/suUiEnvironment.h"

class TWindowOverFakeHost : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui->ScreenSize = {1000, 800};
    }

    void TearDown() override {
        form.reset();
    }

    // The window on the fixture's services or on another set a test made.
    void CreateForm() { CreateForm(platform); }
    void CreateForm(TPlatform& on) {
        form = std::make_unique<TDlgFloatingPalette>();
        form->Platform = &on;
        form->FormCreate();
    }

    void RunFor(uint32_t ms) { loop.RunFor(ms); }
    // The control layer's environment of this test (its modal hook, say).
    TUiEnvironment& Ui() { return m_ui.Environment(); }

    TFakePlatform fakes;
    TFakeEventLoop& loop = fakes.EventLoop;
    TFakeClipboard& clipboard = fakes.Clipboard;
    TFakeWindowSystem& windows = fakes.WindowSystem;
    TFakeRegistry& registry = fakes.Registry;
    TFakeMessageBox& messages = fakes.MessageBox;
    TFakeIniFile& ini = fakes.SettingsFile;
    TFakeDdeNetwork& network = fakes.Network;
    TPlatform& platform = fakes.Platform;
    THostOptions options;
    std::unique_ptr<THostModel> model;
    TRGBPalette palette;
    std::unique_ptr<TDlgFloatingPalette> form;

private:
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{palette};
    TScopedUiEnvironment m_ui;
};
