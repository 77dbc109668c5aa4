// Dates: the free text of a record's date field read as a German date, and
// PGN's "YYYY.MM.DD" with "??" for what is unknown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalmora_db {

struct Date {
    int year = 0; // 0: unknown
    int month = 0;
    int day = 0;
};

// "3.5.1998", "03.05.1998", "3. Mai 1998", "Mai 1998", "5.1998", "1998"
// (code page 437); nothing for any other text.
std::optional<Date> ReadGermanDate(std::string_view text);
// "1998.05.03", "1998.05.??", "????.??.??"; nothing when not of that form.
std::optional<Date> ReadPgnDate(std::string_view text);

std::string PgnDateText(const Date& date);
// The form a record gets: "03.05.1998", "Mai 1998", "1998", or empty.
std::string GermanDateText(const Date& date);

} // namespace kalmora_db
