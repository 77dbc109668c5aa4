// Names for the game files that an import writes: made from the players'
// surnames and the year, plain lower-case ASCII, at most 42 characters (the
// capacity of a record's game file field), e.g. "morphy-braunschweig-1858.txt".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kalmora_db {

inline constexpr std::size_t kMaxGameFileName = 42;

// The surname of a player as PGN ("Morphy, Paul") or a record ("Paul
// Morphy") writes it, in plain ASCII: "morphy". Code page 437 in.
std::string SurnameForFile(std::string_view name);

// The first name of that form which `taken` refuses; "-2", "-3" ... make
// it unique. Nothing (an empty name) when every try is taken.
std::string MakeGameFileName(std::string_view white, std::string_view black, int year,
                             const std::function<bool(const std::string&)>& taken);

// Names for many games at once in constant time per game: each base name
// remembers the next number to try, so a thousand games of the same
// players cost a thousand tries, not half a million.
class GameFileNamer {
  public:
    explicit GameFileNamer(std::function<bool(const std::string&)> taken)
        : taken_(std::move(taken)) {}

    // Empty only when no numbered form fits into a game file field.
    std::string Name(std::string_view white, std::string_view black, int year);

  private:
    static constexpr std::size_t kRemembered = 1024; // base names
    std::function<bool(const std::string&)> taken_;
    std::unordered_map<std::string, long> next_;
};

} // namespace kalmora_db
