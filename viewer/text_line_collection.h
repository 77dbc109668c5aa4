// TTextLineCollection: the lines of a text file in file order. Each item
// points to a length-prefixed copy of one line (length + 1 bytes, charged
// to the memory budget as such); an empty line is a null item. The copies
// are packed one after another into a few large blocks that the collection
// owns, instead of one heap allocation per line, so a long text costs
// little more than its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/views/collection.h"

namespace viewer {

class TTextLineCollection : public ui::TCollection {
  public:
    TTextLineCollection(int aLimit, int aDelta) : ui::TCollection(aLimit, aDelta) {}
    ~TTextLineCollection() override;

    // Appends a copy of the line (its first 255 characters; none for an
    // empty line); false, and nothing charged, when the collection is full.
    bool AppendLine(std::string_view line);
    // Releases a line's charge; its bytes go with their block, when the
    // collection goes. A null item is passed over.
    void FreeItem(void* item) override;
    // The characters of line index (from 0); empty for an empty line or an
    // index past the end.
    std::string_view LineAt(int index) const;

    // The first block's size; later ones double up to the largest.
    static constexpr std::size_t kFirstBlock = 4 * 1024;
    static constexpr std::size_t kLargestBlock = 64 * 1024;

  private:
    // Room for size bytes at the end of the newest block.
    std::uint8_t* Reserve(std::size_t size);

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t blockUsed_ = 0;
};

} // namespace viewer
