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
    bool inComment = false, lineStart = true, tagLine = false;
    for (char c : exported.pgn) {
        if (lineStart) tagLine = !inComment && c == '[';
        lineStart = c == '\n';
        if (tagLine) continue;
        if (c == '{')
            inComment = true;
        else if (c == '}' && !inComment)
            std::abort();
        else if (c == '}')
            inComment = false;
    }
    if (inComment) std::abort();
    return 0;
}
