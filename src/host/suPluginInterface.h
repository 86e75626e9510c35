#pragma once

#include <memory>
#include <string>

#include "host/suHostReply.h"
#include "imaging/apFrameBitmap8.h"
#include "platform/suPlatform.h"

// What a command leaves in LastReply when the host ended the conversation
// (or its program died) before answering.
extern const char* const kErrorConnectionClosed;

// The plugin's link to the host's image server: one DDE conversation, the
// watched reply item and one frame. Each command is a blocking call that keeps
// the message loop turning while it waits for the reply; the reply's values
// land in the fields (THostReplyFields), its raw text in LastReply. Frames
// travel through the clipboard (FetchFrame, PushFrame). One command at a time
// per link.
class TPluginInterface : public THostReplyFields {
public:
    explicit TPluginInterface(const TPlatform& platform);
    ~TPluginInterface();
    TPluginInterface(const TPluginInterface&) = delete;
    TPluginInterface& operator=(const TPluginInterface&) = delete;

    bool Connect();
    void SendCommand(const std::string& text);

    bool GetFrameCount(int32_t& n);
    bool GetCurrentFrameNumber(int32_t& n);
    bool GetPalettesEqual(bool& b);
    bool GetCurrentFileName(std::string& s);
    bool GetCurrentDelay(int32_t& n);
    bool GetCurrentFgColor(int32_t& n);
    bool GetCurrentProject(int32_t& n);
    bool GotoFrame(int32_t n);
    bool FetchFrame();
    bool PushFrame();
    bool ReceiveFrame();

    void WriteFrameToClipboard(std::string& error);
    void ReadFrameFromClipboard(std::string& error);

    void ReplyReceived(const std::string& text);
    void ConversationClosed();
    bool IsOpen();

    std::string LastReply;
    std::string PendingCommand;
    bool Done = false;
    bool Succeeded = false;
    TFrameBitmap8 Frame;

private:
    bool QueryNumber(const char* command, const int32_t& field, int32_t& n);

    TPlatform m_platform;
    std::unique_ptr<IDdeChannel> m_conversation;
    bool m_wasOpen = false;
};
