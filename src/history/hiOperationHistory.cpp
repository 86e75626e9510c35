#include "hiOperationHistory.h"

#include <algorithm>

TOperationHistory::TOperationHistory() {
    m_slots.emplace_back();
}

// Frees the operations in the order they were recorded, then those made but never
// added (a RecordState that returned early).
TOperationHistory::~TOperationHistory() {
    for (auto& slot : m_slots)
        slot.reset();
    m_created.clear();
}

// Negative slots and slots past the end answer nil like slot 0, so a caller
// cannot read outside the list.
TProcessedOperation* TOperationHistory::Items(int slot) const {
    if (slot < 0 || slot >= Count())
        return nullptr;
    return m_slots[static_cast<size_t>(slot)].get();
}

// Moves an operation this history made into the list. A new step after some undos
// makes the undone ones unreachable, so they are freed, newest first. Nil, an
// operation made elsewhere and one already in the list (a second RecordState) are
// refused: the first would crash the next move through the list, the others are
// not the history's to free, or would be freed twice.
void TOperationHistory::Add(TProcessedOperation* operation) {
    const auto made = std::find_if(m_created.begin(), m_created.end(),
                                   [operation](const auto& created) { return created.get() == operation; });
    if (operation == nullptr || made == m_created.end())
        return;
    std::unique_ptr<TProcessedOperation> owned = std::move(*made);
    m_created.erase(made);
    while (Count() > m_currentIndex + 1)
        m_slots.pop_back();
    m_slots.push_back(std::move(owned));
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
