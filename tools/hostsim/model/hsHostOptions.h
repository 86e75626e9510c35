#pragma once

#include <cstdint>
#include <string>

// How SENDFRAME spoils the bitmap it hands over: rows cut short, or marked as
// run-length compressed over garbage.
enum class THostSpoil { None, Truncated, Compressed };

// How the host stand-in behaves, from its command line or a test: what it
// shows and answers, and the faults it plays (a slow reply, the order of the
// change notice and the execute's acknowledgement, a busy first answer to
// each request for a new reply, a command it never
// answers, a conversation it closes or an "EXIT" it sends at the Nth command,
// a conversation it closes, a refusal or a death at the Nth command of one
// name, a
// spoilt bitmap it hands over, a clipboard it holds open, a refused advise
// link), where it dumps every frame it receives and its last one, and the file
// it logs every command to. A count or delay of 0 means off.
// The reply item is one value for the whole server, as a DDE server item is:
// each reply changes it for every conversation, and every conversation with an
// advise link gets the notice. ItemPerConversation gives each conversation
// a value of its own instead, so a reply reaches only its sender.
// Project and ClampFrames play a user who switched projects and a host that
// clamps the frame numbers it is asked for.
// PALETTESEQUAL is worked out from the frames when it is asked, unless
// PalettesEqualReply forces the answer. While the frames share one palette the
// host keeps that one palette for all of them: a received palette becomes
// every frame's palette. PalettePerFrame keeps a palette per frame instead, so
// a received frame changes only the current frame. PalettesEqual tints the
// test frames' palettes per frame when false.
enum class TPalettesEqualReply { FromFrames, True, False };

struct THostOptions {
    std::string Title = "Quelmar V5.2 - host stand-in";
    int32_t ScrollPosition = 1;
    bool PalettesEqual = true;
    TPalettesEqualReply PalettesEqualReply = TPalettesEqualReply::FromFrames;
    bool PalettePerFrame = false;
    std::string FileName = "sample.qmr";
    int32_t FgColor = 15;
    int32_t BgColor = 0;
    int32_t Delay = 100;
    uint32_t ReplyDelayMs = 0;
    bool NoticeBeforeAck = false;
    bool ItemPerConversation = false;
    bool BusyFirstRequest = false;
    std::string NeverReplyTo;
    int CloseAfterCommands = 0;
    int ExitAfterCommands = 0;
    // The Nth command whose name begins with the given text (none when empty).
    std::string DieOn;
    int DieOnCount = 1;
    std::string CloseOn;
    int CloseOnCount = 1;
    // Refused: answered "ERROR" and not carried out.
    std::string RefuseOn;
    int RefuseOnCount = 1;
    // SENDFRAME's bitmap spoilt for every frame (SpoilFrame 0) or one frame.
    THostSpoil Spoil = THostSpoil::None;
    int32_t SpoilFrame = 0;
    std::string CommandLog;
    std::string DumpFolder;
    bool HoldClipboard = false;
    bool RefuseAdvise = false;
    // The project the host shows (GETCURRENTPROJECT); a user may switch to
    // another one while the plugin is open.
    int32_t Project = 1;
    // GOTOFRAME to a number past either end goes to the nearest frame and
    // answers with that frame's number, as a host that clamps does.
    bool ClampFrames = false;
};
