#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hsHostOptions.h"
#include "imaging/apFrameBitmap8.h"
#include "platform/suClipboard.h"

enum class THostAction { Reply, NoReply, Close, Die };

struct THostResponse {
    THostAction Action = THostAction::Reply;
    std::string Reply;
};

// A frame as the .bmp file the stand-in dumps for a received frame: the file
// header, then the frame's CF_DIB block.
std::vector<uint8_t> BmpFileOf(const TFrameBitmap8& frame);

// The host's side of the plugin contract, shared by the in-process fake host
// and the stand-in program: an animation of 8-bit frames (numbered from 1)
// with a current frame, and the image server's commands with their replies.
// SENDFRAME puts the current frame on the clipboard as an 8-bit CF_DIB
// before the reply is returned; RECEIVEFRAME takes the clipboard's CF_DIB as
// the current frame's new pixels and palette; while all frames share one
// palette (and the host is not told to keep one per frame) the received
// palette becomes every frame's palette, as a host that keeps one palette for
// its animation does. The transport (DDE or fake)
// applies the reply delay and the notice order; the model decides what the
// reply is and plays the options that change it; Die asks the transport to end
// the host program at once, as a killed host would, with exit code
// kDiedExitCode. Every command is logged as received, a line each: the time
// in milliseconds of a monotonic clock, a tab and the command; the dump
// folder gets each received frame and, in received.txt, the frame it landed
// on.
class THostModel {
public:
    static constexpr const char* kService = "vostrel";
    static constexpr const char* kTopic = "ImageServer";
    static constexpr const char* kItem = "ImageServerItem";
    static constexpr const char* kExitReply = "EXIT";
    static constexpr int kDiedExitCode = 99;

    THostModel(const THostOptions& options, IClipboard& clipboard);

    THostResponse Execute(const std::string& command);

    void AddFrame(int width, int height, const uint8_t* pixels, const uint8_t* palette);
    void AddTestFrames(int count, int width, int height);
    int32_t FrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    int32_t CurrentFrame() const { return m_current; }
    bool SetCurrentFrame(int32_t number);
    // The animation loses its last frame, as when the user deletes one.
    void RemoveLastFrame();
    TFrameBitmap8& Frame(int32_t number) { return *m_frames.at(static_cast<size_t>(number - 1)); }

    const THostOptions& Options() const { return m_options; }
    THostOptions& Options() { return m_options; }
    const std::vector<std::string>& Commands() const { return m_commands; }
    int ReceivedFrames() const { return m_received; }
    // The frame each received bitmap landed on, in the order received.
    const std::vector<int32_t>& ReceivedOn() const { return m_receivedOn; }
    bool AllPalettesEqual() const;
    void DumpFinalFrame() const;

private:
    std::string Answer(const std::string& name, const std::string& argument);
    std::string SendFrame();
    std::string ReceiveFrame();
    void DumpFrame(const TFrameBitmap8& frame) const;
    void WriteDump(const std::string& name, const TFrameBitmap8& frame) const;
    void LogCommand(const std::string& command);

    THostOptions m_options;
    IClipboard& m_clipboard;
    std::vector<std::unique_ptr<TFrameBitmap8>> m_frames;
    int32_t m_current = 1;
    std::vector<std::string> m_commands;
    int m_received = 0;
    std::vector<int32_t> m_receivedOn;
    int m_dieOnSeen = 0;
    int m_closeOnSeen = 0;
    int m_refuseOnSeen = 0;
    std::ofstream m_log;
};
