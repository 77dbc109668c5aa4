#include "ui/views/history_list.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

namespace ui {
namespace {

struct Store {
    std::mutex mutex;
    std::array<std::deque<std::string>, 256> lists;
};

Store& TheStore() {
    static Store store;
    return store;
}

} // namespace

void HistoryAdd(std::uint8_t id, std::string_view text) {
    if (text.empty()) return;
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    auto& list = s.lists[id];
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.emplace_front(text);
    if (list.size() > static_cast<std::size_t>(kMaxHistoryItems)) list.pop_back();
}

int HistoryCount(std::uint8_t id) {
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    return static_cast<int>(s.lists[id].size());
}

std::string HistoryStr(std::uint8_t id, int index) {
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    const auto& list = s.lists[id];
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<std::size_t>(index)];
}

void ClearHistory() {
    Store& s = TheStore();
    const std::lock_guard lock(s.mutex);
    for (auto& list : s.lists)
        list.clear();
}

} // namespace ui
