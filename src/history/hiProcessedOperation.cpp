#include "hiProcessedOperation.h"

#include <utility>

// The operation only remembers its history; it joins the list when the concrete
// operation has taken its snapshots, so a half-built step is never undoable.
TProcessedOperation::TProcessedOperation(TOperationHistory* history, std::string name)
    : Name(std::move(name)), History(history) {}
