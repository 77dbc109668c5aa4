#include "kalmora_db/stats_report.h"

#include <array>
#include <cstdio>
#include <vector>

#include "base/cp437.h"

namespace kalmora_db {
namespace {

constexpr std::size_t kColumns = 8;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
using Cells = std::array<std::string, kColumns>; // the key and text in code page 437

std::string ScoreText(const StatsRow& row) {
    const auto score = row.ScorePercent();
    if (!score) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", *score);
    return text;
}

std::string RatingText(const StatsRow& row) {
    const auto rating = row.AverageOpponentRating();
    return rating ? std::to_string(*rating) : std::string();
}

Cells CellsOf(const StatsRow& row) {
    return {row.key,
            std::to_string(row.games),
            std::to_string(row.won),
            std::to_string(row.drawn),
            std::to_string(row.lost),
            ScoreText(row),
            RatingText(row),
            row.text};
}

void WriteText(const StatsTable& table, const StatsLayout& layout, std::ostream& out) {
    std::vector<Cells> lines;
    lines.push_back(
        {layout.keyTitle, "Games", "Won", "Drawn", "Lost", "Score %", "Opp. DWZ", "Text"});
    for (const StatsRow& row : table.rows)
        lines.push_back(CellsOf(row));
    lines.push_back(CellsOf(table.total));
    for (std::size_t i = 1; i < lines.size(); ++i)
        for (std::string& cell : lines[i])
            if (cell.empty()) cell.push_back('-'); // not = "-": GCC 12 warns falsely (-Wrestrict)
    lines.back().back().clear();                   // the total names no text
    std::array<std::size_t, kColumns> widths{};
    for (const Cells& cells : lines)
        for (std::size_t c = 0; c < kColumns; ++c)
            widths[c] = std::max(widths[c], cells[c].size()); // one byte, one character
    for (const Cells& cells : lines) {
        std::string line;
        for (std::size_t c = 0; c < kColumns; ++c) {
            const std::string padding(widths[c] - cells[c].size(), ' ');
            if (c > 0) line += "  ";
            // Names read from the left, figures from the right.
            if (c == 0 || c + 1 == kColumns)
                line += base::cp437::ToUtf8(cells[c]) + padding;
            else
                line += padding + cells[c];
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

void WriteCsv(const StatsTable& table, const StatsLayout& layout, std::ostream& out) {
    auto write = [&](const Cells& cells) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            if (c > 0) out << ',';
            out << CsvField(c == 0 || c + 1 == kColumns ? base::cp437::ToUtf8(cells[c]) : cells[c]);
        }
        out << "\r\n";
    };
    write({Lower(layout.keyTitle), "games", "won", "drawn", "lost", "score_percent", "opponent_dwz",
           "text"});
    for (const StatsRow& row : table.rows)
        write(CellsOf(row));
    Cells total = CellsOf(table.total);
    total.back().clear();
    write(total);
}

std::string JsonString(std::string_view utf8) {
    std::string quoted = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string JsonNumberOrNull(const std::string& figure) {
    return figure.empty() ? "null" : figure;
}

void WriteJsonRow(const StatsRow& row, bool withKey, std::ostream& out) {
    out << "{";
    if (withKey) out << "\"key\": " << JsonString(base::cp437::ToUtf8(row.key)) << ", ";
    out << "\"games\": " << row.games << ", \"won\": " << row.won << ", \"drawn\": " << row.drawn
        << ", \"lost\": " << row.lost << ", \"score_percent\": " << JsonNumberOrNull(ScoreText(row))
        << ", \"opponent_dwz\": " << JsonNumberOrNull(RatingText(row));
    if (withKey)
        out << ", \"text\": "
            << (row.text.empty() ? "null" : JsonString(base::cp437::ToUtf8(row.text)));
    out << "}";
}

void WriteJson(const StatsTable& table, const StatsLayout& layout, std::ostream& out) {
    out << "{\"by\": " << JsonString(Lower(layout.keyTitle)) << ", \"player\": "
        << (layout.player ? JsonString(base::cp437::ToUtf8(*layout.player)) : "null")
        << ",\n \"rows\": [";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        out << (i == 0 ? "\n  " : ",\n  ");
        WriteJsonRow(table.rows[i], true, out);
    }
    out << (table.rows.empty() ? "],\n" : "\n ],\n") << " \"total\": ";
    WriteJsonRow(table.total, false, out);
    out << "}\n";
}

} // namespace

void WriteStats(const StatsTable& table, const StatsLayout& layout, std::ostream& out) {
    switch (layout.format) {
    case StatsFormat::Text:
        WriteText(table, layout, out);
        break;
    case StatsFormat::Csv:
        WriteCsv(table, layout, out);
        break;
    case StatsFormat::Json:
        WriteJson(table, layout, out);
        break;
    }
}

} // namespace kalmora_db
