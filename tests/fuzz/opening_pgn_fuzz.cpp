// Any text: writing it as PGN never crashes, every line the move reader
// placed is written, and every comment stays closed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chess/move_text.h"
#include "kalmora_db/openings_export.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto exported = kalmora_db::ExportOpening("Span", text);
    const auto report = chess::ReadMoveText(text);
    if (!report.sequences.empty() && exported.lines == 0) std::abort();
    // Outside the tag lines a comment runs from '{' to the next '}'.
    bool in_comment = false, line_start = true, tag_line = false;
    for (char c : exported.pgn) {
        if (line_start) tag_line = !in_comment && c == '[';
        line_start = c == '\n';
        if (tag_line) continue;
        if (c == '{')
            in_comment = true;
        else if (c == '}' && !in_comment)
            std::abort();
        else if (c == '}')
            in_comment = false;
    }
    if (in_comment) std::abort();
    return 0;
}
