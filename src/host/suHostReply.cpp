#include "host/suHostReply.h"

#include <cctype>
#include <limits>

// The item's value arrives as bytes: the reply is the text up to the first
// NUL, with every control character (1..31) turned into a blank, so a reply
// that ends in a line break loses it when trailing blanks are trimmed.
std::string ReplyTextFromItemData(const std::string& data) {
    std::string text = data.substr(0, data.find('\0'));
    for (char& c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 1 && code <= 31)
            c = ' ';
    }
    return text;
}

// A decimal integer with leading blanks and a sign allowed and nothing after
// the digits, within 32 bits.
bool ParseDecimal(const std::string& text, int32_t& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return false;
    }
    const int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(result);
    return true;
}

// A reply that is not a whole integer reads as -1, the same as a host's "-1".
int32_t ReplyInteger(const std::string& reply) {
    int32_t value = -1;
    return ParseDecimal(reply, value) ? value : -1;
}

namespace {

// The command names a reply is read against, by prefix, first match wins.
constexpr const char* kReplyRows[] = {
    "GETFRAMECOUNT",
    "GETFRAMEWIDTH",
    "GETFRAMEHEIGHT",
    "GOTOFIRSTFRAME",
    "GETFIRSTSELECTEDFRAME",
    "GETLASTSELECTEDFRAME",
    "GETCURRENTFRAMENUMBER",
    "GETCURRENTDELAY",
    "SETCURRENTDELAY",
    "GOTONEXTFRAME",
    "GOTOPREVIOUSFRAME",
    "SENDFRAME",
    "GOTOFRAME",
    "PALETTESEQUAL",
    "RECEIVEFRAME",
    "NEW",
    "SETFRAMECOUNT",
    "GETCURRENTFILENAME",
    "SETCURRENTFILENAME",
    "GETCURRENTBGCOLOR",
    "GETCURRENTFGCOLOR",
    "GETCURRENTPROJECT",
    "SETCURRENTPROJECT",
    "GETFREEPROJECT",
};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
    size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != word[i])
            return false;
    }
    return i == text.size() && word[i] == '\0';
}

// Applies the row named name to fields and tells whether the reply counts as
// success. Text tests are exact and case-sensitive; only "EXIT" ignores case.
bool ApplyRow(const std::string& name, const std::string& reply, THostReplyFields& fields) {
    const int32_t number = ReplyInteger(reply);
    if (name == "GETFRAMECOUNT")
        return fields.FrameCount = number, true;
    if (name == "GETFRAMEWIDTH")
        return fields.FrameWidth = number, true;
    if (name == "GETFRAMEHEIGHT")
        return fields.FrameHeight = number, true;
    if (name == "GOTOFIRSTFRAME" || name == "RECEIVEFRAME")
        return reply == "OK";
    if (name == "GETFIRSTSELECTEDFRAME")
        return fields.FirstSelectedFrame = number, true;
    if (name == "GETLASTSELECTEDFRAME")
        return fields.LastSelectedFrame = number, true;
    if (name == "GETCURRENTFRAMENUMBER")
        return fields.CurrentFrame = number, true;
    if (name == "GETCURRENTDELAY")
        return fields.CurrentDelay = number, true;
    if (name == "SETCURRENTDELAY")
        return number != -1;
    if (name == "GOTONEXTFRAME" || name == "GOTOPREVIOUSFRAME" || name == "SENDFRAME" || name == "GOTOFRAME")
        return fields.CurrentFrame = number, number != -1;
    if (name == "PALETTESEQUAL")
        return fields.PalettesEqual = reply == "true", true;
    if (name == "NEW")
        return fields.NewProjectNumber = number, number != -1;
    if (name == "SETFRAMECOUNT")
        return fields.FrameCount = number, number != -1;
    if (name == "GETCURRENTFILENAME")
        return fields.CurrentFileName = reply == "none" ? std::string() : reply, true;
    if (name == "SETCURRENTFILENAME")
        return true;
    if (name == "GETCURRENTBGCOLOR")
        return fields.BgColor = number, true;
    if (name == "GETCURRENTFGCOLOR")
        return fields.FgColor = number, true;
    if (name == "GETCURRENTPROJECT")
        return fields.CurrentProjectNumber = number, true;
    if (name == "SETCURRENTPROJECT")
        return number == fields.CurrentProjectNumber;
    if (name == "GETFREEPROJECT")
        return fields.FreeProjectNumber = number, number != -1;
    return false;
}

} // namespace

// An empty reply ends the wait as a success and leaves everything as it was,
// the pending command included. Otherwise the reply (trailing blanks trimmed)
// is read against the first row whose name the pending command begins with;
// with no such row (no command pending, say) nothing is read and the outcome
// is a failure. "EXIT" in any letter case asks the program to end, and the
// pending command is still read.
THostReplyOutcome ParseHostReply(const std::string& pendingCommand, const std::string& text,
                                 THostReplyFields& fields) {
    THostReplyOutcome outcome;
    if (text.empty()) {
        outcome.Succeeded = true;
        outcome.Empty = true;
        return outcome;
    }
    std::string reply = text;
    reply.erase(reply.find_last_not_of(' ') + 1);
    outcome.ExitRequested = EqualsIgnoringCase(reply, "EXIT");
    for (const char* name : kReplyRows) {
        if (StartsWith(pendingCommand, name)) {
            outcome.Succeeded = ApplyRow(name, reply, fields);
            break;
        }
    }
    return outcome;
}
