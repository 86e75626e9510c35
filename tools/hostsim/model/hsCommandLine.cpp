/*
 * Holds the help text and turns the command-line arguments into THostSimSettings. Each argument is
 * --name, --name=value or the frame folder. Values are checked as they are read, and the first bad
 * argument stops the parse, leaving the settings filled only by the arguments before it. Counts
 * are decimal with a lower bound, and the NAME:N options share one helper.
 */
#include "hsCommandLine.h"

#include "host/suHostReply.h"

// One line per option, in the spelling the parser below accepts; an indented line with no option
// continues the line before it.
const char* const kHostSimUsage =
    "hostsim [options] [folder of 8-bit BMP frames]\n"
    "  --help                  show this list\n"
    "  --title=TEXT            main window title (default \"Quelmar V5.2 - host stand-in\")\n"
    "  --scroll=N              control panel position, the frame shown (default 1)\n"
    "  --sample=shared|own     bundled sample: frames sharing one palette, or each its own\n"
    "  --frames=N              frame count of the shared-palette sample (default 24)\n"
    "  --frame-size=WxH        frame size of the shared-palette sample (default 320x200)\n"
    "  --palettes-equal=yes|no PALETTESEQUAL reply (default: as the frames are when asked)\n"
    "  --palette-per-frame     a received frame changes only the current frame's palette\n"
    "                          (default: while all frames share one palette, a received\n"
    "                          palette becomes every frame's palette)\n"
    "  --file-name=TEXT        GETCURRENTFILENAME reply; empty gives \"none\"\n"
    "  --reply-delay=MS        wait before each reply\n"
    "  --notice-before-ack     send the reply's change notice before acknowledging the command\n"
    "  --item-per-conversation give each conversation its own reply item value\n"
    "                          (default: one value; every advise link sees each reply)\n"
    "  --busy-first-request    refuse (busy) each conversation's first request for a new reply\n"
    "  --never-reply=NAME      carry out command NAME but never reply to it\n"
    "  --close-after=N         end the conversation instead of answering the Nth command\n"
    "  --exit-after=N          answer the Nth command with \"EXIT\"\n"
    "  --close-on=NAME[:N]     end the conversation instead of answering the Nth command\n"
    "                          (default the 1st) whose name begins with NAME\n"
    "  --refuse-on=NAME[:N]    answer \"ERROR\" to the Nth command (default the 1st) whose\n"
    "                          name begins with NAME, without carrying it out\n"
    "  --die-on=NAME[:N]       on the Nth command (default the 1st) whose name begins with\n"
    "                          NAME, end at once as a killed host would: no reply, no\n"
    "                          conversation ended, exit code 99\n"
    "  --spoil=truncated|compressed[:FRAME]\n"
    "                          SENDFRAME hands over a bitmap with its pixel rows cut short,\n"
    "                          or marked run-length compressed over garbage; for every\n"
    "                          frame or only frame FRAME\n"
    "  --refuse-advise         refuse the advise link on the reply item\n"
    "  --dump=FOLDER           write each received frame as FOLDER/received_NNNN.bmp with a\n"
    "                          line in FOLDER/received.txt naming the frame it landed on, and\n"
    "                          when the window closes the current frame as FOLDER/final.bmp\n"
    "                          and every frame as FOLDER/frame_NNNN.bmp (from 1)\n"
    "  --log=FILE              write each command received to FILE at once, a line each:\n"
    "                          the time in milliseconds of a monotonic clock, a tab, the\n"
    "                          command\n"
    "  --draw-at-once          draw a received frame (or another frame gone to) as soon as\n"
    "                          its command is answered (default: up to 100 ms later, once\n"
    "                          for a burst of commands)\n"
    "  --hold-clipboard        keep the clipboard open from start to end\n"
    "  --pref=NAME=VALUE       write a string value of the host's registry preferences\n"
    "  --hidden                never show the window\n";

namespace {

// Parses into an int32 and refuses anything below minimum; value is written only on success, so a
// failure leaves it as it was.
bool ReadCount(const std::string& text, int minimum, int& value) {
    int32_t number = 0;
    if (!ParseDecimal(text, number) || number < minimum)
        return false;
    value = number;
    return true;
}

// NAME or NAME:N, N counted from 1; without it the first.
bool ReadNameAndCount(const std::string& text, std::string& name, int& count) {
    // Splitting at the last colon lets the name hold colons: "SENDFRAME:3" gives SENDFRAME and 3,
    // "A:B:2" gives A:B and 2, and ":2" fails because its name is empty.
    const size_t colon = text.rfind(':');
    name = text.substr(0, colon);
    count = 1;
    if (colon != std::string::npos && !ReadCount(text.substr(colon + 1), 1, count))
        return false;
    return !name.empty();
}

} // namespace

// Options are spelled --name or --name=value; anything else is the frame
// folder, of which there is at most one.
bool ParseHostSimArguments(const std::vector<std::string>& arguments, THostSimSettings& settings,
                           std::string& error) {
    THostOptions& host = settings.Host;
    for (const std::string& argument : arguments) {
        // compare(0, 2, "--") also catches arguments shorter than two characters, which become the
        // folder.
        if (argument.compare(0, 2, "--") != 0) {
            if (!settings.FrameFolder.empty()) {
                error = "more than one frame folder: " + argument;
                return false;
            }
            settings.FrameFolder = argument;
            continue;
        }
        // The name runs from after -- to the first =, so --frames=10 gives name frames and value
        // 10, while --frames= has a value that is empty.
        const size_t equals = argument.find('=');
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        // hasValue tells --name from --name=: value options need it and flag options refuse it, so
        // --hidden=1 is a bad option.
        const bool hasValue = equals != std::string::npos;
        const std::string value = hasValue ? argument.substr(equals + 1) : std::string();
        int number = 0;
        // Each branch either sets ok from its check or leaves it true; a name that no branch
        // takes, or that comes with the wrong kind of value, falls to the final else.
        bool ok = true;
        if (name == "title" && hasValue) {
            host.Title = value;
        } else if (name == "scroll" && hasValue) {
            // Zero is allowed; on a bad value ScrollPosition still gets 0 before the parse fails.
            ok = ReadCount(value, 0, number);
            host.ScrollPosition = number;
        } else if (name == "sample" && (value == "shared" || value == "own")) {
            settings.Sample = value == "shared" ? THostSample::SharedPalette : THostSample::OwnPalettes;
        } else if (name == "frames" && hasValue) {
            ok = ReadCount(value, 1, settings.SampleFrames);
        } else if (name == "frame-size" && hasValue) {
            // The first x splits WxH: 640x480 gives 640 and 480, and each side must be 1..32769.
            // The width is stored even when the height then fails.
            const size_t x = value.find('x');
            ok = x != std::string::npos && ReadCount(value.substr(0, x), 1, settings.SampleWidth) &&
                 ReadCount(value.substr(x + 1), 1, settings.SampleHeight) && settings.SampleWidth <= 32769 &&
                 settings.SampleHeight <= 32769;
        } else if (name == "palettes-equal" && (value == "yes" || value == "no")) {
            host.PalettesEqualReply = value == "yes" ? TPalettesEqualReply::True : TPalettesEqualReply::False;
        } else if (name == "palette-per-frame" && !hasValue) {
            host.PalettePerFrame = true;
        } else if (name == "file-name" && hasValue) {
            host.FileName = value;
        } else if (name == "reply-delay" && hasValue) {
            // Zero means no wait; the non-negative check comes before the cast to unsigned.
            ok = ReadCount(value, 0, number);
            host.ReplyDelayMs = static_cast<uint32_t>(number);
        } else if (name == "notice-before-ack" && !hasValue) {
            host.NoticeBeforeAck = true;
        } else if (name == "item-per-conversation" && !hasValue) {
            host.ItemPerConversation = true;
        } else if (name == "busy-first-request" && !hasValue) {
            host.BusyFirstRequest = true;
        } else if (name == "never-reply" && hasValue && !value.empty()) {
            host.NeverReplyTo = value;
        } else if (name == "close-after" && hasValue) {
            // Both count commands from 1, and ReadCount writes straight into the options.
            ok = ReadCount(value, 1, host.CloseAfterCommands);
        } else if (name == "exit-after" && hasValue) {
            ok = ReadCount(value, 1, host.ExitAfterCommands);
        } else if (name == "close-on" && hasValue) {
            // The three NAME:N options take a command-name prefix and which occurrence of it
            // counts, from 1.
            ok = ReadNameAndCount(value, host.CloseOn, host.CloseOnCount);
        } else if (name == "refuse-on" && hasValue) {
            ok = ReadNameAndCount(value, host.RefuseOn, host.RefuseOnCount);
        } else if (name == "die-on" && hasValue) {
            ok = ReadNameAndCount(value, host.DieOn, host.DieOnCount);
        } else if (name == "spoil" && hasValue) {
            // The text before the first colon picks the spoiling. Spoil is assigned before ok is
            // looked at, but a word other than the two still fails the parse. Without a colon
            // SpoilFrame is 0, which here means every frame; a FRAME given must be 1 or more.
            const size_t colon = value.find(':');
            const std::string how = value.substr(0, colon);
            ok = how == "truncated" || how == "compressed";
            host.Spoil = how == "truncated" ? THostSpoil::Truncated : THostSpoil::Compressed;
            host.SpoilFrame = 0;
            if (ok && colon != std::string::npos) {
                ok = ReadCount(value.substr(colon + 1), 1, number);
                host.SpoilFrame = number;
            }
        } else if (name == "log" && hasValue && !value.empty()) {
            host.CommandLog = value;
        } else if (name == "refuse-advise" && !hasValue) {
            host.RefuseAdvise = true;
        } else if (name == "dump" && hasValue && !value.empty()) {
            host.DumpFolder = value;
        } else if (name == "hold-clipboard" && !hasValue) {
            host.HoldClipboard = true;
        } else if (name == "pref" && value.find('=') != std::string::npos && value.find('=') > 0) {
            settings.Preferences.emplace_back(value.substr(0, value.find('=')),
                                              value.substr(value.find('=') + 1));
        } else if (name == "hidden" && !hasValue) {
            settings.Hidden = true;
        } else if (name == "draw-at-once" && !hasValue) {
            settings.DrawAtOnce = true;
        } else {
            // Any name not handled above, --help included, ends the parse here.
            ok = false;
        }
        // Apart from the folder and prefs, a repeated option overwrites the one before it, so the
        // last one wins.
        if (!ok) {
            error = "bad option: " + argument;
            return false;
        }
    }
    return true;
}
