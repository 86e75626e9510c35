#pragma once

#include <string>

class TOperationHistory;

// One recorded step of the operation history: its name for the history list and
// the two moves the history makes with it. Made by the history that owns it
// (TOperationHistory::NewOperation).
class TProcessedOperation {
public:
    TProcessedOperation(TOperationHistory* history, std::string name);
    virtual ~TProcessedOperation() = default;

    TProcessedOperation(const TProcessedOperation&) = delete;
    TProcessedOperation& operator=(const TProcessedOperation&) = delete;

    virtual bool Undo() = 0;
    virtual bool Redo() = 0;

    std::string Name;
    TOperationHistory* const History;
};
