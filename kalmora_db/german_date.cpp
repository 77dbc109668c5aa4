#include "kalmora_db/german_date.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace kalmora_db {
namespace {

struct MonthName {
    std::string_view name; // lower case, code page 437
    int month;
};

constexpr std::array<MonthName, 26> kMonthNames = {{
    {"januar", 1},    {"j\x84nner", 1}, {"jan", 1},   {"februar", 2},   {"feber", 2},
    {"feb", 2},       {"m\x84rz", 3},   {"maerz", 3}, {"m\x84r", 3},    {"april", 4},
    {"apr", 4},       {"mai", 5},       {"juni", 6},  {"jun", 6},       {"juli", 7},
    {"jul", 7},       {"august", 8},    {"aug", 8},   {"september", 9}, {"sept", 9},
    {"sep", 9},       {"oktober", 10},  {"okt", 10},  {"november", 11}, {"nov", 11},
    {"dezember", 12},
}};
constexpr std::array<std::string_view, 12> kMonthWords = {
    "Januar", "Februar", "M\x84rz",   "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

int DaysIn(int month, int year) {
    constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    return kDays[month - 1];
}

bool Valid(const Date& d) {
    if (d.year < 1 || d.year > 9999) return false;
    if (d.month == 0) return d.day == 0;
    if (d.month < 1 || d.month > 12) return false;
    return d.day == 0 || (d.day >= 1 && d.day <= DaysIn(d.month, d.year));
}

// The text cut into numbers, dots and words; nothing for any other byte.
struct Part {
    enum Kind { Number, Dot, Word } kind;
    std::string text;
};

std::optional<std::vector<Part>> Split(std::string_view text) {
    std::vector<Part> parts;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            ++i;
        } else if (c == '.') {
            parts.push_back({Part::Dot, "."});
            ++i;
        } else if (std::isdigit(c)) {
            std::string number;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                number += text[i++];
            parts.push_back({Part::Number, number});
        } else if (std::isalpha(c) || c >= 0x80) {
            std::string word;
            while (i < text.size()) {
                const auto w = static_cast<unsigned char>(text[i]);
                if (!std::isalpha(w) && w < 0x80) break;
                // Code page 437's capital umlauts fold to their small forms.
                const char small = w == 0x8E   ? '\x84'
                                   : w == 0x99 ? '\x94'
                                   : w == 0x9A ? '\x81'
                                               : static_cast<char>(std::tolower(w));
                word += small;
                ++i;
            }
            parts.push_back({Part::Word, word});
        } else {
            return std::nullopt;
        }
    }
    return parts;
}

std::optional<int> MonthOf(std::string_view word) {
    for (const MonthName& m : kMonthNames)
        if (m.name == word) return m.month;
    return std::nullopt;
}

std::optional<int> NumberOf(const Part& part, std::size_t minDigits, std::size_t maxDigits) {
    if (part.kind != Part::Number || part.text.size() < minDigits || part.text.size() > maxDigits)
        return std::nullopt;
    return std::stoi(part.text);
}

} // namespace

std::optional<Date> ReadGermanDate(std::string_view text) {
    const auto split = Split(text);
    if (!split || split->empty()) return std::nullopt;
    std::vector<Part> parts = *split;
    // A dot behind an abbreviated month ("Okt.") says nothing.
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i].kind == Part::Dot && parts[i - 1].kind == Part::Word)
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i--));
    Date date;
    std::size_t at = 0;
    auto takeDot = [&] {
        if (at < parts.size() && parts[at].kind == Part::Dot) {
            ++at;
            return true;
        }
        return false;
    };
    // [day.] [month. | month-name] year
    std::vector<int> numbers;
    std::optional<int> namedMonth;
    while (at < parts.size()) {
        const Part& p = parts[at];
        if (p.kind == Part::Number && at + 1 < parts.size() && parts[at + 1].kind == Part::Dot &&
            p.text.size() <= 2) {
            numbers.push_back(std::stoi(p.text));
            at += 2;
        } else if (p.kind == Part::Word && !namedMonth) {
            namedMonth = MonthOf(p.text);
            if (!namedMonth) return std::nullopt;
            ++at;
            takeDot();
        } else {
            break;
        }
    }
    if (at + 1 != parts.size()) return std::nullopt;
    for (int n : numbers)
        if (n == 0) return std::nullopt;
    const auto year = NumberOf(parts[at], 4, 4);
    if (!year) return std::nullopt;
    date.year = *year;
    if (namedMonth) {
        if (numbers.size() > 1) return std::nullopt;
        date.month = *namedMonth;
        if (numbers.size() == 1) date.day = numbers[0];
    } else if (numbers.size() == 2) {
        date.day = numbers[0];
        date.month = numbers[1];
    } else if (numbers.size() == 1) {
        date.month = numbers[0];
    }
    if (numbers.size() > 2 || (date.day == 0 && numbers.size() == 2)) return std::nullopt;
    if (!Valid(date)) return std::nullopt;
    return date;
}

std::optional<Date> ReadPgnDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '.' || text[7] != '.') return std::nullopt;
    auto field = [&](std::size_t from, std::size_t length) -> std::optional<int> {
        const std::string_view part = text.substr(from, length);
        if (part.find_first_not_of('?') == std::string_view::npos) return 0;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
    if (!year || !month || !day) return std::nullopt;
    Date date{*year, *month, *day};
    if (date.year == 0)
        return date.month == 0 && date.day == 0 ? std::optional(date) : std::nullopt;
    if (!Valid(date)) return std::nullopt;
    return date;
}

std::string PgnDateText(const Date& date) {
    char out[16];
    auto part = [](int value, int width) {
        char buffer[8];
        if (value == 0) return std::string(static_cast<std::size_t>(width), '?');
        std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
        return std::string(buffer);
    };
    std::snprintf(out, sizeof out, "%s.%s.%s", part(date.year, 4).c_str(),
                  part(date.month, 2).c_str(), part(date.day, 2).c_str());
    return out;
}

std::string GermanDateText(const Date& date) {
    if (date.year == 0) return {};
    char out[32];
    if (date.month == 0) {
        std::snprintf(out, sizeof out, "%d", date.year);
    } else if (date.day == 0) {
        std::snprintf(out, sizeof out, "%s %d", std::string(kMonthWords[date.month - 1]).c_str(),
                      date.year);
    } else {
        std::snprintf(out, sizeof out, "%02d.%02d.%d", date.day, date.month, date.year);
    }
    return out;
}

} // namespace kalmora_db
