#include "ui/views/file_list.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <utility>

#include "base/memory_budget.h"
#include "files/folder_names.h"
#include "ui/core/keys.h"
#include "ui/views/file_names.h"
#include "ui/views/group.h"

namespace ui {
namespace {

bool IsParent(const FileEntry& e) {
    return e.realName == "..";
}

// Size, time and kind of a path, following symbolic links; a link that
// leads nowhere counts as a file.
FileEntry Describe(const std::string& path, std::string realName) {
    FileEntry e;
    e.name = FileNameToCp437(realName);
    e.realName = std::move(realName);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0) {
        e.directory = S_ISDIR(st.st_mode);
        e.size = e.directory ? 0 : static_cast<std::uintmax_t>(st.st_size);
        e.time = st.st_mtime;
    }
    return e;
}

// The heap a name takes beyond its entry, as the C library hands it out
// (a header and a multiple of 16 bytes).
std::size_t HeapOf(const std::string& text) {
    if (text.capacity() <= std::string().capacity()) return 0;
    return (text.capacity() + 1 + sizeof(std::size_t) + 15) / 16 * 16;
}

// What there must be room for before more is taken.
void MustFit(std::size_t bytes) {
    if (base::MemoryBudget::Available() < bytes + base::MemoryBudget::kSafetyPool)
        throw std::bad_alloc();
}

// The entries of a listing as it is read, charged to the memory budget as
// they come; the charge goes back unless the list takes it.
class Listing {
  public:
    Listing() = default;
    ~Listing() { base::MemoryBudget::Release(charged_); }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    void Add(FileEntry entry) {
        if (entries_.size() == entries_.capacity()) Grow();
        names_ += HeapOf(entry.name) + HeapOf(entry.realName);
        entries_.push_back(std::move(entry));
    }
    // In their order; the sort takes half the table's size again.
    std::vector<FileEntry>& Sorted() {
        MustFit((entries_.size() / 2 + 1) * sizeof(FileEntry));
        TFileList::Sort(entries_);
        return entries_;
    }
    // The charge, handed over with the entries.
    std::size_t TakeCharge() {
        Charge();
        return std::exchange(charged_, 0);
    }

  private:
    void Charge() {
        const std::size_t held = entries_.capacity() * sizeof(FileEntry) + names_;
        if (held > charged_) base::MemoryBudget::Charge(held - charged_);
        if (held < charged_) base::MemoryBudget::Release(charged_ - held);
        charged_ = held;
    }
    // The new table, beside the old one, and the names to come until it is
    // full again, about what those so far took each, must fit before the
    // table grows, or the listing is refused.
    void Grow() {
        Charge();
        const std::size_t more = std::max<std::size_t>(2 * entries_.capacity(), 16);
        const std::size_t perName = entries_.empty() ? 64 : names_ / entries_.size() + 1;
        MustFit(more * sizeof(FileEntry) + (more - entries_.size()) * perName);
        entries_.reserve(more);
        Charge();
    }

    std::vector<FileEntry> entries_;
    std::size_t names_ = 0;
    std::size_t charged_ = 0;
};

} // namespace

TFileList::TFileList(const TRect& bounds, TScrollBar* scrollBar)
    : TListViewer(bounds, 2, scrollBar, nullptr) {}

TFileList::~TFileList() {
    base::MemoryBudget::Release(charged_);
}

void TFileList::Sort(std::vector<FileEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const FileEntry& a, const FileEntry& b) {
        if (IsParent(a) != IsParent(b)) return IsParent(a);
        if (ListsBefore(a.name, b.name)) return true;
        if (ListsBefore(b.name, a.name)) return false;
        return a.realName < b.realName;
    });
}

void TFileList::ReadDirectory(const std::string& directory, std::string_view wildcard) {
    // Read whole before anything changes: memory running out on a large
    // folder leaves the list as it was.
    Listing listing;
    if (directory != "/") listing.Add(Describe(JoinPath(directory, ".."), ".."));
    files::ForEachNameIn(directory, [&](const char* name) {
        FileEntry e = Describe(JoinPath(directory, name), name);
        if (e.directory || WildcardMatch(wildcard, e.name)) listing.Add(std::move(e));
    });
    std::vector<FileEntry>& entries = listing.Sorted();
    std::string folder = directory;
    std::string pattern(wildcard);
    base::MemoryBudget::Release(charged_);
    charged_ = listing.TakeCharge();
    entries_.swap(entries);
    directory_.swap(folder);
    wildcard_.swap(pattern);
    typed_.clear();
    topItem = 0;
    focused = 0;
    SetRange(static_cast<int>(entries_.size()));
    FocusItem(0);
}

const FileEntry* TFileList::FocusedEntry() const {
    if (focused < 0 || focused >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<std::size_t>(focused)];
}

std::string TFileList::PathOf(const FileEntry& entry) const {
    return JoinPath(directory_, entry.realName);
}

std::string TFileList::GetText(int item, int) const {
    if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<std::size_t>(item)].Shown();
}

void TFileList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    TellFocus();
}

void TFileList::SetState(std::uint16_t aState, bool enable) {
    TListViewer::SetState(aState, enable);
    if ((aState & sfFocused) && enable) TellFocus();
}

void TFileList::TellFocus() {
    if (!owner) return;
    TEvent e;
    e.what = evBroadcast;
    e.message = {cmFileFocused, this};
    owner->HandleEvent(e);
}

bool TFileList::SearchTyped(std::uint8_t ch) {
    const auto find = [&](const std::string& prefix) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const FileEntry& e) { return StartsWithFolded(e.name, prefix); });
    };
    std::string wanted = typed_ + static_cast<char>(ch);
    auto it = find(wanted);
    if (it == entries_.end() && !typed_.empty()) {
        // No name goes on like that: start a new search with this letter.
        wanted = std::string(1, static_cast<char>(ch));
        it = find(wanted);
    }
    if (it == entries_.end()) return false;
    typed_ = wanted;
    FocusItemNum(static_cast<int>(it - entries_.begin()));
    return true;
}

void TFileList::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown && GetState(sfSelected)) {
        const KeyDownEvent& key = event.keyDown;
        if (key.keyCode == kbNoKey && key.charCode >= 0x20 &&
            !(key.shift & (kbAltMask | kbCtrlMask))) {
            SearchTyped(key.charCode);
            ClearEvent(event);
            return;
        }
        if (key.keyCode == kbBack && !typed_.empty()) {
            typed_.pop_back();
            if (!typed_.empty()) {
                const std::string keep = typed_;
                typed_.pop_back();
                SearchTyped(static_cast<std::uint8_t>(keep.back()));
            }
            ClearEvent(event);
            return;
        }
        typed_.clear();
    } else if (event.what & evMouse) {
        typed_.clear();
    }
    TListViewer::HandleEvent(event);
}

} // namespace ui
