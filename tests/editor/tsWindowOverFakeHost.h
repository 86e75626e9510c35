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
#include "platform/fake/suFakeClipboard.h"
#include "platform/fake/suFakeDdeNetwork.h"
#include "platform/fake/suFakeEventLoop.h"
#include "platform/fake/suFakeIniFile.h"
#include "platform/fake/suFakeMessageBox.h"
#include "platform/fake/suFakeProcessStarter.h"
#include "platform/fake/suFakeRegistry.h"
#include "platform/fake/suFakeWindowSystem.h"
#include "ui/suUiEnvironment.h"

class TWindowOverFakeHost : public ::testing::Test {
protected:
    void SetUp() override {
        m_ui->ScreenSize = {1000, 800};
        platform.EventLoop = &loop;
        platform.Clipboard = &clipboard;
        platform.WindowSystem = &windows;
        platform.Registry = &registry;
        platform.MessageBox = &messages;
        platform.ProcessStarter = &starter;
        platform.SettingsFile = &ini;
        platform.NewDdeChannel = [this] { return network.NewChannel(); };
    }

    void TearDown() override {
        form.reset();
    }

    void CreateForm() {
        form = std::make_unique<TDlgFloatingPalette>();
        form->Platform = &platform;
        form->FormCreate();
    }

    void RunFor(uint32_t ms) {
        const uint64_t end = loop.NowMs() + ms;
        while (loop.NowMs() < end) {
            loop.WaitForMessage(static_cast<uint32_t>(end - loop.NowMs()));
            loop.ProcessMessages();
        }
    }

    TFakeEventLoop loop;
    TFakeClipboard clipboard;
    TFakeWindowSystem windows;
    TFakeRegistry registry;
    TFakeMessageBox messages;
    TFakeProcessStarter starter;
    TFakeIniFile ini;
    TFakeDdeNetwork network{loop};
    TPlatform platform;
    THostOptions options;
    std::unique_ptr<THostModel> model;
    TRGBPalette palette;
    std::unique_ptr<TDlgFloatingPalette> form;

private:
    TScopedCurrentProject m_project;
    TScopedWorkingPalette m_working{palette};
    TScopedUiEnvironment m_ui;
};
