#include "viewer/text_line_collection.h"

#include <algorithm>
#include <cstring>

#include "base/memory_budget.h"
#include "base/pstring.h"

namespace viewer {

TTextLineCollection::~TTextLineCollection() {
    FreeAll();
}

std::uint8_t* TTextLineCollection::Reserve(std::size_t size) {
    if (blocks_.empty() || blockSize_ - blockUsed_ < size) {
        blockSize_ = blocks_.empty() ? kFirstBlock : std::min(2 * blockSize_, kLargestBlock);
        blockSize_ = std::max(blockSize_, size);
        blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(blockSize_));
        blockUsed_ = 0;
    }
    std::uint8_t* at = blocks_.back().get() + blockUsed_;
    blockUsed_ += size;
    return at;
}

bool TTextLineCollection::AppendLine(std::string_view line) {
    if (Count() >= ui::TCollection::MaxCollectionSize) return false;
    if (line.empty()) return Insert(nullptr);
    const std::size_t length = std::min(line.size(), base::kMaxStringLength);
    std::uint8_t* copy = Reserve(length + 1);
    copy[0] = static_cast<std::uint8_t>(length);
    std::memcpy(copy + 1, line.data(), length);
    if (!Insert(copy)) {
        blockUsed_ -= length + 1;
        return false;
    }
    base::MemoryBudget::Charge(length + 1);
    return true;
}

void TTextLineCollection::FreeItem(void* item) {
    if (item != nullptr)
        base::MemoryBudget::Release(std::size_t{*static_cast<const std::uint8_t*>(item)} + 1);
}

std::string_view TTextLineCollection::LineAt(int index) const {
    return ui::StrView(static_cast<const std::uint8_t*>(At(index)));
}

} // namespace viewer
