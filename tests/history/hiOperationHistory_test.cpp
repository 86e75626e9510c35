/*
 * Drives the operation history with operations that only write to a log, checking the nil slot at
 * index 0, the order MoveTo undoes and redoes in, which operations Add accepts, how Delete moves
 * the current index, and when steps are freed. Record both makes an operation through NewOperation
 * and enters it with Add, so each logged free shows the history destroying what it made.
 */
#include "history/hiOperationHistory.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Writes every undo, redo and free into a shared log, so the tests see the order
// in which the history drives its operations.
class TLoggingOperation : public TProcessedOperation {
public:
    // Keeps a reference to the log, so the log must outlive every operation that writes to it.
    TLoggingOperation(TOperationHistory* history, const std::string& name, std::vector<std::string>& log)
        : TProcessedOperation(history, name), m_log(log) {}
    // Logs from the destructor so the order in which the history frees its steps is visible.
    ~TLoggingOperation() override { m_log.push_back("free " + Name); }
    bool Undo() override {
        m_log.push_back("undo " + Name);
        return true;
    }
    bool Redo() override {
        m_log.push_back("redo " + Name);
        return true;
    }

private:
    std::vector<std::string>& m_log;
};

class OperationHistoryTest : public ::testing::Test {
protected:
    void Record(const std::string& name) { history.Add(&history.NewOperation<TLoggingOperation>(name, log)); }

    // The nil slot has no operation, so it is shown as "..".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < history.Count(); ++i)
            names.push_back(history.Items(i) ? history.Items(i)->Name : "..");
        return names;
    }

    // Declared before history, so it is destroyed after it and still exists when the history's
    // destructor frees the operations.
    std::vector<std::string> log;
    TOperationHistory history;
};

using Lines = std::vector<std::string>;

TEST_F(OperationHistoryTest, FreshHistoryHasOnlyTheNilSlot) {
    EXPECT_EQ(history.Count(), 1);
    EXPECT_EQ(history.CurrentIndex(), 0);
    // Null for the nil slot and for any slot off the list, even at the integer extremes.
    for (int slot : {INT_MIN, -1, 0, 1, INT_MAX})
        EXPECT_EQ(history.Items(slot), nullptr) << slot;
}

TEST_F(OperationHistoryTest, MoveToUndoesNewestFirstAndRedoesOldestFirst) {
    Record("A");
    Record("B");
    Record("C");
    EXPECT_EQ(Names(), (Lines{"..", "A", "B", "C"}));
    EXPECT_EQ(history.CurrentIndex(), 3);

    // From slot 3 to 0 the steps are undone newest first.
    history.MoveTo(0);
    EXPECT_EQ(log, (Lines{"undo C", "undo B", "undo A"}));
    EXPECT_EQ(history.CurrentIndex(), 0);
    EXPECT_EQ(Names(), (Lines{"..", "A", "B", "C"}));

    log.clear();
    // Redo runs oldest first and stops at the target step.
    history.MoveTo(2);
    EXPECT_EQ(log, (Lines{"redo A", "redo B"}));
    EXPECT_EQ(history.CurrentIndex(), 2);

    log.clear();
    history.MoveTo(1);
    EXPECT_EQ(log, (Lines{"undo B"}));
    EXPECT_EQ(history.CurrentIndex(), 1);
}

TEST_F(OperationHistoryTest, MoveToIgnoresTargetsOutsideTheListAndTheCurrentSlot) {
    Record("A");
    Record("B");
    history.MoveTo(1);
    log.clear();
    // Three slots exist (0 to 2) and slot 1 is current, so 3 and beyond are off the list and 1 is
    // a move to nowhere.
    for (int target : {INT_MIN, -1, 1, 3, 4, INT_MAX}) {
        history.MoveTo(target);
        EXPECT_TRUE(log.empty()) << target;
        EXPECT_EQ(history.CurrentIndex(), 1) << target;
    }
}

TEST_F(OperationHistoryTest, AddAfterUndoFreesTheRedoTailNewestFirst) {
    Record("A");
    Record("B");
    Record("C");
    history.MoveTo(1);
    log.clear();

    // Adding at slot 1 frees the undone C and B, newest first, and D takes slot 2.
    Record("D");
    EXPECT_EQ(log, (Lines{"free C", "free B"}));
    EXPECT_EQ(Names(), (Lines{"..", "A", "D"}));
    EXPECT_EQ(history.CurrentIndex(), 2);

    // Back to the start, then a new step drops everything recorded.
    history.MoveTo(0);
    log.clear();
    Record("E");
    EXPECT_EQ(log, (Lines{"free D", "free A"}));
    EXPECT_EQ(Names(), (Lines{"..", "E"}));
}

// An operation the history did not make is not the history's to free.
TEST_F(OperationHistoryTest, AddRefusesNilAnOperationAlreadyHeldAndOneMadeElsewhere) {
    Record("A");
    // Lives on the stack; if Add took it, the history would later destroy an object it never
    // allocated.
    TLoggingOperation stranger(&history, "S", log);
    history.Add(nullptr);
    // Already held at slot 1; entering it twice would have it freed twice.
    history.Add(history.Items(1));
    history.Add(&stranger);
    EXPECT_EQ(Names(), (Lines{"..", "A"}));
    EXPECT_EQ(history.CurrentIndex(), 1);
    // Nothing was undone, redone or freed by the refused calls.
    EXPECT_TRUE(log.empty());
}

TEST_F(OperationHistoryTest, DeleteFreesTheSlotAndKeepsCurrentIndexOnItsStep) {
    Record("A");
    Record("B");
    Record("C");
    Record("D");
    history.MoveTo(3); // C current, D undone

    // Slot 0 is the nil slot and 5 is past the end, so none of these deletes anything.
    for (int slot : {INT_MIN, -1, 0, 5, INT_MAX})
        history.Delete(slot);
    EXPECT_EQ(Names(), (Lines{"..", "A", "B", "C", "D"}));

    // Deleting a step above the current one leaves the index where it is.
    history.Delete(4); // above the current step
    EXPECT_EQ(history.CurrentIndex(), 3);
    // Deleting below shifts the later steps down, so C moves from 3 to 2 and the index follows it.
    history.Delete(1); // below it
    EXPECT_EQ(history.CurrentIndex(), 2);
    // Deleting the current step C frees it without undoing it and leaves the index on B, the step
    // before.
    history.Delete(2); // the current step itself
    EXPECT_EQ(history.CurrentIndex(), 1);
    // "undo D" comes from the MoveTo above, since the log was not cleared.
    EXPECT_EQ(log, (Lines{"undo D", "free D", "free A", "free C"}));
    EXPECT_EQ(Names(), (Lines{"..", "B"}));
}

// An operation made but never added (its recording gave up) stays out of the list
// and is freed with the history, after the recorded ones.
TEST(OperationHistoryLifetime, DestructionFreesEveryOperationInRecordingOrder) {
    std::vector<std::string> log;
    {
        TOperationHistory history;
        history.Add(&history.NewOperation<TLoggingOperation>("A", log));
        // Made but never added, so the count below is the nil slot plus A, B and C.
        history.NewOperation<TLoggingOperation>("X", log);
        for (const char* name : {"B", "C"})
            history.Add(&history.NewOperation<TLoggingOperation>(name, log));
        EXPECT_EQ(history.Count(), 4);
        // Undoes C and B before destruction, showing that the free order ignores the current
        // index.
        history.MoveTo(1);
        log.clear();
    }
    EXPECT_EQ(log, (Lines{"free A", "free B", "free C", "free X"}));
}

} // namespace
