// TFileList: the files of a directory that match a wildcard, and all its
// subdirectories (marked with "/"), sorted by name, with ".." first to go
// up. Names show in code page 437; each entry keeps its real name for the
// file system. Typed letters jump to the first name that starts with them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "ui/views/list_viewer.h"

namespace ui {

struct FileEntry {
    std::string name;     // code page 437, as shown without the mark
    std::string realName; // UTF-8, as the file system has it
    bool directory = false;
    std::uintmax_t size = 0;
    std::time_t time = 0; // last change

    // The entry as the list and the name line show it.
    std::string Shown() const { return directory ? name + "/" : name; }
};

class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, TScrollBar* scrollBar);
    ~TFileList() override;
    TFileList(const TFileList&) = delete;
    TFileList& operator=(const TFileList&) = delete;

    // Lists an absolute directory (UTF-8) through a code page 437 wildcard
    // and focuses the first entry. A directory that cannot be read lists
    // only "..". The listing is charged to the memory budget; one that
    // would take more than there is throws std::bad_alloc before it does,
    // and the list stays as it was.
    void ReadDirectory(const std::string& directory, std::string_view wildcard);
    const std::string& Directory() const { return directory_; }
    // The wildcard of the listing, code page 437.
    const std::string& Wildcard() const { return wildcard_; }
    const std::vector<FileEntry>& Entries() const { return entries_; }
    // The focused entry, or null when the list is empty.
    const FileEntry* FocusedEntry() const;
    // The full path of an entry, UTF-8.
    std::string PathOf(const FileEntry& entry) const;

    std::string GetText(int item, int maxLen) const override;
    // Tells the owner (cmFileFocused) whenever the focus moves.
    void FocusItem(int item) override;
    void HandleEvent(TEvent& event) override;
    // Taking the focus tells the owner of the focused entry, too.
    void SetState(std::uint16_t aState, bool enable) override;
    std::string_view ClassName() const override { return "TFileList"; }

    // The entries of a listing in their order: ".." first, then by name.
    static void Sort(std::vector<FileEntry>& entries);

  private:
    bool SearchTyped(std::uint8_t ch);
    void TellFocus();
    std::string directory_;
    std::string wildcard_;
    std::vector<FileEntry> entries_;
    std::size_t charged_ = 0; // what the entries take, charged to the memory budget
    std::string typed_;       // the letters typed since the focus last moved otherwise
};

} // namespace ui
