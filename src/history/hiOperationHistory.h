#pragma once

#include "hiProcessedOperation.h"

#include <memory>
#include <utility>
#include <vector>

// The linear undo/redo list of one project. Slot 0 stands for the state before the
// first recorded operation and holds no operation; slots 1..Count()-1 hold the
// operations oldest first. The history owns every operation from its creation
// (NewOperation), before and after it joins the list.
class TOperationHistory {
public:
    TOperationHistory();
    ~TOperationHistory();

    TOperationHistory(const TOperationHistory&) = delete;
    TOperationHistory& operator=(const TOperationHistory&) = delete;

    int Count() const { return static_cast<int>(m_slots.size()); }
    int CurrentIndex() const { return m_currentIndex; }
    TProcessedOperation* Items(int slot) const;

    template <class TOperation, class... TArgs> TOperation& NewOperation(TArgs&&... args) {
        auto operation = std::make_unique<TOperation>(this, std::forward<TArgs>(args)...);
        TOperation& made = *operation;
        m_created.push_back(std::move(operation));
        return made;
    }

    void Add(TProcessedOperation* operation);
    void Delete(int slot);
    void MoveTo(int target);

private:
    std::vector<std::unique_ptr<TProcessedOperation>> m_slots;
    std::vector<std::unique_ptr<TProcessedOperation>> m_created;
    int m_currentIndex = 0;
};
