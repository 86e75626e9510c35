#pragma once

#include <cstdint>
#include <string>

// The values the host's replies fill in, as the host link keeps them. Numbers
// start at 0 and read -1 when a reply was not an integer.
struct THostReplyFields {
    int32_t FrameCount = 0;
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;
    int32_t FirstSelectedFrame = 0;
    int32_t LastSelectedFrame = 0;
    int32_t CurrentFrame = 0;
    int32_t CurrentDelay = 0;
    bool PalettesEqual = false;
    int32_t CurrentProjectNumber = 0;
    std::string CurrentFileName;
    int32_t BgColor = 0;
    int32_t FgColor = 0;
    int32_t FreeProjectNumber = 0;
    int32_t NewProjectNumber = 0;
};

struct THostReplyOutcome {
    bool Succeeded = false;
    bool ExitRequested = false;
    bool Empty = false;
};

std::string ReplyTextFromItemData(const std::string& data);
bool ParseDecimal(const std::string& text, int32_t& value);
int32_t ReplyInteger(const std::string& reply);
THostReplyOutcome ParseHostReply(const std::string& pendingCommand, const std::string& text,
                                 THostReplyFields& fields);
