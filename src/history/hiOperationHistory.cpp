#include "hiOperationHistory.h"

#include <algorithm>

TOperationHistory::TOperationHistory() {
    m_slots.emplace_back();
}

// Frees the operations in the order they were recorded.
TOperationHistory::~TOperationHistory() {
    for (auto& slot : m_slots)
        slot.reset();
}

// Negative slots and slots past the end answer nil like slot 0, so a caller
// cannot read outside the list.
TProcessedOperation* TOperationHistory::Items(int slot) const {
    if (slot < 0 || slot >= Count())
        return nullptr;
    return m_slots[static_cast<size_t>(slot)].get();
}

// Takes ownership. A new step after some undos makes the undone ones unreachable,
// so they are freed, newest first. A nil operation, or one already held (a second
// RecordState), is refused: the first would crash the next move through the list,
// the second would be freed twice.
void TOperationHistory::Add(TProcessedOperation* operation) {
    if (operation == nullptr)
        return;
    const bool held = std::any_of(m_slots.begin(), m_slots.end(),
                                  [operation](const auto& slot) { return slot.get() == operation; });
    if (held)
        return;
    while (Count() > m_currentIndex + 1)
        m_slots.pop_back();
    m_slots.emplace_back(operation);
    m_currentIndex = Count() - 1;
}

// Slot 0 is the state before all operations and cannot go. Removing a slot at or
// below the current one shifts the current step down with it, so CurrentIndex
// keeps naming the same step and stays within the list.
void TOperationHistory::Delete(int slot) {
    if (slot < 1 || slot >= Count())
        return;
    m_slots.erase(m_slots.begin() + slot);
    if (slot <= m_currentIndex)
        --m_currentIndex;
}

// Undo newest first and redo oldest first, so each operation finds the state it
// recorded. Targets outside the list, or the current slot, change nothing.
void TOperationHistory::MoveTo(int target) {
    if (target < 0 || target >= Count() || target == m_currentIndex)
        return;
    if (target < m_currentIndex) {
        for (int k = m_currentIndex; k > target; --k)
            m_slots[static_cast<size_t>(k)]->Undo();
    } else {
        for (int k = m_currentIndex + 1; k <= target; ++k)
            m_slots[static_cast<size_t>(k)]->Redo();
    }
    m_currentIndex = target;
}
