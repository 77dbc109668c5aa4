// The platform's low-memory test, answered by the program's memory budget.
#pragma once

#include "base/memory_budget.h"

namespace ui {

inline bool LowMemory() {
    return base::MemoryBudget::LowMemory();
}

} // namespace ui
