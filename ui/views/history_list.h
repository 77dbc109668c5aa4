// History lists: the texts entered before in input lines, kept per list
// number for the whole run and shared by every input line with that number.
// The newest comes first and a text appears at most once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// The most texts one list keeps; the oldest goes first.
inline constexpr int kMaxHistoryItems = 20;

// Puts a text at the front of list id, taking out an earlier equal one; an
// empty text is not kept.
void HistoryAdd(std::uint8_t id, std::string_view text);
int HistoryCount(std::uint8_t id);
// The text at index (0 is the newest); empty outside the list.
std::string HistoryStr(std::uint8_t id, int index);
// Forgets every list.
void ClearHistory();

} // namespace ui
