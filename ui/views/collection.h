// TCollection: a growing list of item pointers with a fixed top size, and
// NewStr, the heap copy of a text that such lists usually hold.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

class TCollection {
  public:
    // The most items a collection holds.
    static constexpr int kMaxCollectionSize = 16380;

    // Room for aLimit items at first, growing by aDelta when full (never,
    // when aDelta is 0).
    TCollection(int aLimit, int aDelta);
    virtual ~TCollection();
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // The room the item table has now, and what it grows by.
    int Limit() const { return limit_; }
    int Delta() const { return delta_; }

    // The item at index (from 0); null outside the list.
    void* At(int index) const;
    // Puts an item at index (0 to Count()), moving the later ones up. False,
    // and the item not taken, when the index is out of range or the
    // collection is full.
    bool AtInsert(int index, void* item);
    // Appends an item; false when the collection is full.
    virtual bool Insert(void* item);
    // Frees every item and empties the list.
    void FreeAll();
    // Changes the room of the item table, never below Count() nor above
    // kMaxCollectionSize.
    void SetLimit(int aLimit);

    // Releases one item. The plain collection does not own its items and
    // lets them be. A collection that owns its items overrides this and calls
    // FreeAll() in its own destructor, because by the time this destructor
    // runs the override is gone.
    virtual void FreeItem(void* item);

  private:
    std::vector<void*> items_;
    int limit_ = 0;
    int delta_ = 0;
};

// A heap copy of a text as a length-prefixed string: one length byte and the
// characters, exactly length + 1 bytes, charged to the memory budget. Texts
// longer than 255 characters keep their first 255. An empty text gives null.
std::uint8_t* NewStr(std::string_view text);
// Releases a copy made by NewStr and its charge; null is passed over. The
// one way back for such a copy: a plain delete would leave it charged.
void DisposeStr(std::uint8_t* str);
// The characters of a copy made by NewStr; empty for null.
std::string_view StrView(const std::uint8_t* str);

} // namespace ui
