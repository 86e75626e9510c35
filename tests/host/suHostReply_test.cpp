/*
 * Tests ParseHostReply. It reads a reply text against the command that was pending, stores any
 * number the command carries in the matching THostReplyFields member, and reports success, an
 * empty reply and a request to exit. It also tests ReplyTextFromItemData, which turns raw item
 * bytes into reply text, and ReplyInteger, which reads whole decimal 32-bit numbers and yields -1
 * for anything else. Success is decided per command, so the table shows one expected outcome per
 * row.
 */
#include "host/suHostReply.h"

#include <gtest/gtest.h>

namespace {

struct TReplyCase {
    const char* Command;
    const char* Reply;
    bool Succeeded;
    // A pointer to member, which lets one test body check whichever field its row's command fills.
    int32_t THostReplyFields::*Field; // the number the row sets, or null
    int32_t Value;
};

// Lets gtest name a failing row by its command and reply, instead of dumping the struct's bytes.
void PrintTo(const TReplyCase& c, std::ostream* os) {
    *os << c.Command << " answered \"" << c.Reply << "\"";
}

class HostReplyRows : public ::testing::TestWithParam<TReplyCase> {};

TEST_P(HostReplyRows, ReadsReplyAndSetsItsField) {
    const TReplyCase& c = GetParam();
    THostReplyFields fields;
    // The SETCURRENTPROJECT rows depend on this preset. With 4 stored, setting project 4 succeeds
    // and setting project 5 fails, even though each reply echoes its number.
    fields.CurrentProjectNumber = 4;
    const THostReplyOutcome outcome = ParseHostReply(c.Command, c.Reply, fields);
    EXPECT_EQ(outcome.Succeeded, c.Succeeded);
    // No row's reply is an exit text, so none may request an exit.
    EXPECT_FALSE(outcome.ExitRequested);
    if (c.Field != nullptr) {
        EXPECT_EQ(fields.*c.Field, c.Value);
    }
}

using F = THostReplyFields;

// The GET rows succeed even when the number is unreadable and store -1 in that case, for example
// "12x" or an overflowing "99999999999". Blanks around a number are allowed. The GOTO and SET rows
// fail on a reply of -1. "OK" is matched case-sensitively. SETCURRENTFILENAME succeeds whatever
// the reply.
INSTANTIATE_TEST_SUITE_P(
    AllRows, HostReplyRows,
    ::testing::Values(TReplyCase{"GETFRAMECOUNT", "15   ", true, &F::FrameCount, 15},
                      TReplyCase{"GETFRAMECOUNT", "abc", true, &F::FrameCount, -1},
                      TReplyCase{"GETFRAMECOUNT", "  -7", true, &F::FrameCount, -7},
                      TReplyCase{"GETFRAMECOUNT", "12x", true, &F::FrameCount, -1},
                      TReplyCase{"GETFRAMECOUNT", "99999999999", true, &F::FrameCount, -1},
                      TReplyCase{"GETFRAMEWIDTH", "320", true, &F::FrameWidth, 320},
                      TReplyCase{"GETFRAMEHEIGHT", "200", true, &F::FrameHeight, 200},
                      TReplyCase{"GOTOFIRSTFRAME", "OK", true, nullptr, 0},
                      TReplyCase{"GOTOFIRSTFRAME", "1", false, nullptr, 0},
                      TReplyCase{"GETFIRSTSELECTEDFRAME", "2", true, &F::FirstSelectedFrame, 2},
                      TReplyCase{"GETLASTSELECTEDFRAME", "9", true, &F::LastSelectedFrame, 9},
                      TReplyCase{"GETCURRENTFRAMENUMBER", "3", true, &F::CurrentFrame, 3},
                      TReplyCase{"GETCURRENTDELAY", "40", true, &F::CurrentDelay, 40},
                      TReplyCase{"SETCURRENTDELAY(40)", "40", true, nullptr, 0},
                      TReplyCase{"SETCURRENTDELAY(40)", "-1", false, nullptr, 0},
                      TReplyCase{"GOTONEXTFRAME", "4", true, &F::CurrentFrame, 4},
                      TReplyCase{"GOTOPREVIOUSFRAME", "x", false, &F::CurrentFrame, -1},
                      TReplyCase{"SENDFRAME", "5", true, &F::CurrentFrame, 5},
                      TReplyCase{"SENDFRAME", "-1", false, &F::CurrentFrame, -1},
                      TReplyCase{"GOTOFRAME(12)", "12", true, &F::CurrentFrame, 12},
                      TReplyCase{"GOTOFRAME(12)", "-1", false, &F::CurrentFrame, -1},
                      TReplyCase{"RECEIVEFRAME", "OK", true, nullptr, 0},
                      TReplyCase{"RECEIVEFRAME", "ok", false, nullptr, 0},
                      TReplyCase{"NEW", "2", true, &F::NewProjectNumber, 2},
                      TReplyCase{"NEW", "-1", false, &F::NewProjectNumber, -1},
                      TReplyCase{"SETFRAMECOUNT(8)", "8", true, &F::FrameCount, 8},
                      TReplyCase{"SETCURRENTFILENAME(a.qmr)", "anything", true, nullptr, 0},
                      TReplyCase{"GETCURRENTBGCOLOR", "0", true, &F::BgColor, 0},
                      TReplyCase{"GETCURRENTFGCOLOR", "15", true, &F::FgColor, 15},
                      TReplyCase{"GETCURRENTPROJECT", "4", true, &F::CurrentProjectNumber, 4},
                      TReplyCase{"SETCURRENTPROJECT(4)", "4", true, nullptr, 0},
                      TReplyCase{"SETCURRENTPROJECT(5)", "5", false, nullptr, 0},
                      TReplyCase{"GETFREEPROJECT", "-1", false, &F::FreeProjectNumber, -1}));

TEST(HostReply, TextRowsCompareExactly) {
    THostReplyFields fields;
    // "True" succeeds but sets false, while "true" with trailing blanks sets true. The flag is set
    // only by lower-case "true", and trailing blanks are ignored.
    EXPECT_TRUE(ParseHostReply("PALETTESEQUAL", "True", fields).Succeeded);
    EXPECT_FALSE(fields.PalettesEqual);
    EXPECT_TRUE(ParseHostReply("PALETTESEQUAL", "true  ", fields).Succeeded);
    EXPECT_TRUE(fields.PalettesEqual);

    EXPECT_TRUE(ParseHostReply("GETCURRENTFILENAME", "C:\\anim\\walk.qmr", fields).Succeeded);
    EXPECT_EQ(fields.CurrentFileName, "C:\\anim\\walk.qmr");
    // Exactly "none" means no file name and stores the empty string. "None" is kept as a literal
    // name.
    EXPECT_TRUE(ParseHostReply("GETCURRENTFILENAME", "none", fields).Succeeded);
    EXPECT_EQ(fields.CurrentFileName, "");
    ParseHostReply("GETCURRENTFILENAME", "None", fields);
    EXPECT_EQ(fields.CurrentFileName, "None");
}

TEST(HostReply, EmptyReplySucceedsAndChangesNothing) {
    THostReplyFields fields;
    fields.FrameCount = 7;
    // An empty reply counts as success, is flagged Empty, and leaves the field's earlier value
    // untouched.
    const THostReplyOutcome outcome = ParseHostReply("GETFRAMECOUNT", "", fields);
    EXPECT_TRUE(outcome.Succeeded);
    EXPECT_TRUE(outcome.Empty);
    EXPECT_EQ(fields.FrameCount, 7);
}

TEST(HostReply, ExitInAnyCaseIsRequestedAndTheCommandStillRead) {
    // An exit reply is still parsed as the reply to the pending command. "EXIT" is no number, so
    // FrameCount becomes -1, and GETFRAMECOUNT still succeeds.
    for (const char* reply : {"EXIT", "exit", "Exit  "}) {
        THostReplyFields fields;
        const THostReplyOutcome outcome = ParseHostReply("GETFRAMECOUNT", reply, fields);
        EXPECT_TRUE(outcome.ExitRequested) << reply;
        EXPECT_TRUE(outcome.Succeeded) << reply;
        EXPECT_EQ(fields.FrameCount, -1) << reply;
    }
    THostReplyFields fields;
    // RECEIVEFRAME needs "OK", so an exit reply fails it. "EXITS" is not an exit.
    EXPECT_FALSE(ParseHostReply("RECEIVEFRAME", "exit", fields).Succeeded);
    EXPECT_FALSE(ParseHostReply("", "EXITS", fields).ExitRequested);
}

TEST(HostReply, NoticeWithoutPendingCommandSetsNothing) {
    THostReplyFields fields;
    // With no pending command, the reply changes no field, and it is neither a success nor Empty.
    const THostReplyOutcome outcome = ParseHostReply("", "42", fields);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_FALSE(outcome.Empty);
    EXPECT_EQ(fields.FrameCount, 0);
    EXPECT_EQ(fields.CurrentFrame, 0);
    // An unknown command fails the same way.
    EXPECT_FALSE(ParseHostReply("UNKNOWN", "42", fields).Succeeded);
}

TEST(HostReply, ItemDataBecomesTextUpToNulWithControlsAsBlanks) {
    // Text is cut at the first NUL, and CR and LF each become one blank: "12\r\n\0junk" gives "12
    // ".
    EXPECT_EQ(ReplyTextFromItemData(std::string("12\r\n\0junk", 10)), "12  ");
    EXPECT_EQ(ReplyTextFromItemData("a\tb"), "a b");
    EXPECT_EQ(ReplyTextFromItemData(std::string("\0", 1)), "");
    THostReplyFields fields;
    // "OK\r\n" becomes "OK  ", and RECEIVEFRAME still succeeds, so trailing blanks are ignored
    // there too.
    EXPECT_TRUE(ParseHostReply("RECEIVEFRAME", ReplyTextFromItemData("OK\r\n"), fields).Succeeded);
}

TEST(HostReply, IntegersAreWholeDecimalWithin32Bits) {
    // The full int32 range is accepted, and one past the maximum gives -1. A plus sign is allowed.
    // A lone sign, an inner blank or hex digits give -1, which cannot be told apart from a real
    // reply of -1.
    EXPECT_EQ(ReplyInteger("2147483647"), 2147483647);
    EXPECT_EQ(ReplyInteger("-2147483648"), INT32_MIN);
    EXPECT_EQ(ReplyInteger("2147483648"), -1);
    EXPECT_EQ(ReplyInteger("+3"), 3);
    EXPECT_EQ(ReplyInteger("-"), -1);
    EXPECT_EQ(ReplyInteger("1 2"), -1);
    EXPECT_EQ(ReplyInteger("0x10"), -1);
}

} // namespace
