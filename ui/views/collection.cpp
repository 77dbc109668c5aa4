#include "ui/views/collection.h"

#include <algorithm>
#include <cstring>

#include "base/memory_budget.h"
#include "base/pstring.h"

namespace ui {

TCollection::TCollection(int aLimit, int aDelta) : delta_(std::max(aDelta, 0)) {
    SetLimit(aLimit);
}

TCollection::~TCollection() = default;

void* TCollection::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

bool TCollection::AtInsert(int index, void* item) {
    if (index < 0 || index > Count()) return false;
    if (Count() == limit_) SetLimit(limit_ + delta_);
    if (Count() == limit_) return false;
    items_.insert(items_.begin() + index, item);
    return true;
}

bool TCollection::Insert(void* item) {
    return AtInsert(Count(), item);
}

void TCollection::FreeAll() {
    // Taken out first, so that FreeItem never sees a half-emptied list.
    std::vector<void*> items;
    items.swap(items_);
    for (void* item : items)
        FreeItem(item);
}

void TCollection::SetLimit(int aLimit) {
    limit_ = std::clamp(aLimit, Count(), kMaxCollectionSize);
    // The table itself grows at least geometrically, so that a long list
    // built by small steps is not copied again at every step.
    const std::size_t wanted = static_cast<std::size_t>(limit_);
    if (wanted > items_.capacity())
        items_.reserve(std::min(std::max(wanted, 2 * items_.capacity()),
                                static_cast<std::size_t>(kMaxCollectionSize)));
}

void TCollection::FreeItem(void*) {}

std::uint8_t* NewStr(std::string_view text) {
    if (text.empty()) return nullptr;
    const std::size_t length = std::min(text.size(), base::kMaxStringLength);
    auto* str = new std::uint8_t[length + 1];
    str[0] = static_cast<std::uint8_t>(length);
    std::memcpy(str + 1, text.data(), length);
    base::MemoryBudget::Charge(length + 1);
    return str;
}

void DisposeStr(std::uint8_t* str) {
    if (!str) return;
    base::MemoryBudget::Release(std::size_t{str[0]} + 1);
    delete[] str;
}

std::string_view StrView(const std::uint8_t* str) {
    if (!str) return {};
    return {reinterpret_cast<const char*>(str + 1), str[0]};
}

} // namespace ui
