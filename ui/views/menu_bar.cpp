#include "ui/views/menu_bar.h"

#include <algorithm>

#include "ui/core/keys.h"
#include "ui/views/group.h"

namespace ui {
namespace {
const TPalette& MenuPalette() {
    static const TPalette palette{2, 3, 4, 5, 6, 7};
    return palette;
}
// Palette indices of a menu view.
constexpr std::uint8_t kNormal = 1, kDisabled = 2, kShortcut = 3, kSelected = 4,
                       kSelectedDisabled = 5, kSelectedShortcut = 6;
} // namespace

TMenuBox::TMenuBox(const TMenu& aMenu, TPoint where, const TRect& limits)
    : TView(BoundsFor(aMenu, where, limits)), menu(aMenu), where_(where) {
    state |= sfShadow;
}

const TPalette& TMenuBox::GetPalette() const {
    return MenuPalette();
}

TRect TMenuBox::BoundsFor(const TMenu& menu, TPoint where, const TRect& limits) {
    int w = 10;
    for (const auto& item : menu.items) {
        int l = CStrLen(item->name) + 6;
        if (!item->param.empty()) l += CStrLen(item->param) + 2;
        w = std::max(w, l);
    }
    const int h = static_cast<int>(menu.Size()) + 2;
    TRect r(where, {where.x + w, where.y + h});
    if (r.b.x > limits.b.x) r.Move(limits.b.x - r.b.x, 0);
    if (r.a.x < limits.a.x) r.Move(limits.a.x - r.a.x, 0);
    return r;
}

void TMenuBox::CalcBounds(TRect& bounds, TPoint) {
    bounds = BoundsFor(menu, where_, owner ? owner->GetExtent() : GetBounds());
}

int TMenuBox::RowsInSight() const {
    const TRect clip = GetClipRect();
    if (clip.Empty()) return 0;
    // The bottom edge goes on the last row that can be seen.
    return std::clamp(std::min(size.y, clip.b.y) - 2, 0, Count());
}

void TMenuBox::KeepSelectedInSight() {
    const int rows = RowsInSight();
    if (rows == 0) return;
    first_ =
        std::clamp(first_, std::max(0, selected - rows + 1), std::min(selected, Count() - rows));
}

bool TMenuBox::Shows(int item) {
    KeepSelectedInSight();
    const TRect clip = GetClipRect();
    // An entry counts as seen when the start of its text is.
    constexpr int kTextX = 2;
    return item >= first_ && item < first_ + RowsInSight() && clip.a.x <= kTextX &&
           kTextX < clip.b.x;
}

int TMenuBox::ItemAt(TPoint where) const {
    const TPoint m = MakeLocal(where);
    if (!GetClipRect().Contains(m)) return -1;
    if (m.x < 1 || m.x >= size.x - 1 || m.y < 1 || m.y > RowsInSight()) return -1;
    return first_ + m.y - 1;
}

void TMenuBox::Draw() {
    KeepSelectedInSight();
    const int rows = RowsInSight();
    const std::uint8_t normal = GetColor(kNormal);
    TDrawBuffer b(size.x);
    // Frame rows.
    b.MoveChar(0, 0xC4, normal, size.x);
    b.PutChar(0, 0xDA);
    b.PutChar(size.x - 1, 0xBF);
    WriteLine(0, 0, size.x, 1, b);
    for (int row = 0; row < rows; ++row) {
        const int i = first_ + row;
        const TMenuItem& item = menu[static_cast<std::size_t>(i)];
        const bool sel = i == selected;
        std::uint16_t colors;
        if (item.disabled)
            colors = sel ? GetColor2(kSelectedDisabled, kSelectedDisabled)
                         : GetColor2(kDisabled, kDisabled);
        else
            colors = sel ? GetColor2(kSelected, kSelectedShortcut) : GetColor2(kNormal, kShortcut);
        TDrawBuffer line(size.x);
        line.MoveChar(0, ' ', static_cast<std::uint8_t>(colors & 0xFF), size.x);
        line.MoveChar(0, 0xB3, normal, 1);
        line.MoveChar(size.x - 1, 0xB3, normal, 1);
        line.MoveCStr(2, item.name, colors);
        if (!item.param.empty())
            line.MoveStr(size.x - 3 - CStrLen(item.param), item.param,
                         static_cast<std::uint8_t>(colors & 0xFF));
        WriteLine(0, row + 1, size.x, 1, line);
    }
    b.MoveChar(0, 0xC4, normal, size.x);
    b.PutChar(0, 0xC0);
    b.PutChar(size.x - 1, 0xD9);
    WriteLine(0, rows + 1, size.x, 1, b);
}

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TView(bounds), menu_(std::move(menu)) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TMenuBar::~TMenuBar() {
    CloseBox();
}

const TPalette& TMenuBar::GetPalette() const {
    return MenuPalette();
}

int TMenuBar::TitleX(int i) const {
    int x = 1;
    for (int k = 0; k < i && k < static_cast<int>(menu_->Size()); ++k)
        x += CStrLen((*menu_)[static_cast<std::size_t>(k)].name) + 2;
    return x;
}

int TMenuBar::TitleAt(TPoint where) const {
    const TPoint m = MakeLocal(where);
    if (m.y != 0) return -1;
    for (int i = 0; i < static_cast<int>(menu_->Size()); ++i) {
        const int x = TitleX(i);
        const int l = CStrLen((*menu_)[static_cast<std::size_t>(i)].name);
        if (m.x >= x && m.x < x + l + 2) return i;
    }
    return -1;
}

int TMenuBar::TitleForLetter(char letter) const {
    if (letter == 0) return -1;
    for (int i = 0; i < static_cast<int>(menu_->Size()); ++i)
        if (HotLetter((*menu_)[static_cast<std::size_t>(i)].name) == letter) return i;
    return -1;
}

void TMenuBar::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', GetColor(kNormal), size.x);
    for (int i = 0; i < static_cast<int>(menu_->Size()); ++i) {
        const TMenuItem& item = (*menu_)[static_cast<std::size_t>(i)];
        const int x = TitleX(i);
        const int l = CStrLen(item.name);
        if (x + l >= size.x) break;
        const bool sel = active_ && i == selected_;
        const std::uint16_t colors =
            sel ? GetColor2(kSelected, kSelectedShortcut) : GetColor2(kNormal, kShortcut);
        b.MoveChar(x, ' ', static_cast<std::uint8_t>(colors & 0xFF), 1);
        b.MoveCStr(x + 1, item.name, colors);
        b.MoveChar(x + l + 1, ' ', static_cast<std::uint8_t>(colors & 0xFF), 1);
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TMenuBar::OpenBoxFor(int title, int item) {
    CloseBox();
    const TMenuItem& t = (*menu_)[static_cast<std::size_t>(title)];
    if (!t.subMenu || !owner) return;
    const TPoint at{origin.x + TitleX(title), origin.y + 1};
    auto box = std::make_unique<TMenuBox>(*t.subMenu, at, owner->GetExtent());
    box->selected = item;
    box_ = owner->Insert(std::move(box));
    boxTitle_ = title;
}

void TMenuBar::CloseBox() {
    if (box_ && box_->owner) {
        auto held = box_->owner->Remove(box_);
        held.reset();
    }
    box_ = nullptr;
    boxTitle_ = -1;
}

int TMenuBar::ItemCount() const {
    const auto& sub = (*menu_)[static_cast<std::size_t>(selected_)].subMenu;
    return sub ? static_cast<int>(sub->Size()) : 0;
}

// Shows the selected title, and its box when the menu is open.
void TMenuBar::Show() {
    if (!open_) {
        CloseBox();
    } else if (box_ && boxTitle_ == selected_) {
        // The same box stays, so that it keeps its scrolling.
        box_->selected = item_;
        box_->DrawView();
    } else {
        OpenBoxFor(selected_, item_);
    }
    DrawView();
}

void TMenuBar::SelectTitle(int title, bool open) {
    selected_ = title;
    open_ = open;
    item_ = 0;
    Show();
}

void TMenuBar::SelectItem(int item) {
    item_ = item;
    Show();
}

// Up and Down run round the entries of the open box.
void TMenuBar::StepItem(int step) {
    const int n = ItemCount();
    if (n > 0) SelectItem((item_ + step + n) % n);
}

// Choosing an entry ends the run with its command, unless the entry is
// disabled or out of sight.
void TMenuBar::Choose(int item) {
    if (!box_ || item < 0 || item >= ItemCount() || !box_->Shows(item)) return;
    const TMenuItem& entry = box_->menu[static_cast<std::size_t>(item)];
    if (entry.disabled) return;
    chosen_ = entry.command;
    done_ = true;
}

void TMenuBar::HandleMenuKey(std::uint16_t code) {
    const int titles = static_cast<int>(menu_->Size());
    switch (code) {
    case kbLeft:
        SelectTitle((selected_ + titles - 1) % titles, open_);
        break;
    case kbRight:
        SelectTitle((selected_ + 1) % titles, open_);
        break;
    case kbUp:
    case kbDown:
        if (!open_)
            SelectTitle(selected_, true);
        else
            StepItem(code == kbUp ? -1 : 1);
        break;
    case kbHome:
    case kbEnd:
        if (open_ && ItemCount() > 0) SelectItem(code == kbHome ? 0 : ItemCount() - 1);
        break;
    case kbEnter:
        if (!open_)
            SelectTitle(selected_, true);
        else
            Choose(item_);
        break;
    case kbEsc:
        // Esc closes the box first, then leaves the bar.
        if (open_) {
            open_ = false;
            Show();
        } else {
            Leave();
        }
        break;
    default:
        // Alt and a title's letter opens that title; anything else, typed
        // letters among them, selects nothing.
        if (const int t = TitleForLetter(AltCodeLetter(code)); t >= 0) SelectTitle(t, true);
        break;
    }
}

void TMenuBar::HandleMenuMouse(const TEvent& e) {
    const int t = TitleAt(e.mouse.where);
    const int i = box_ ? box_->ItemAt(e.mouse.where) : -1;
    const bool inBox = box_ && box_->MouseInView(e.mouse.where);
    switch (e.what) {
    case evMouseDown:
        pressedInBar_ = t >= 0;
        if (t >= 0) {
            // A second click on the open title closes the menu.
            if (t == selected_ && open_ && !openingPress_)
                Leave();
            else
                SelectTitle(t, true);
        } else if (inBox) {
            if (i >= 0) SelectItem(i);
        } else {
            Leave();
        }
        openingPress_ = false;
        break;
    case evMouseMove:
        // Dragging over the titles and entries selects what is under it.
        if (e.mouse.buttons == 0) break;
        if (t >= 0 && t != selected_)
            SelectTitle(t, true);
        else if (i >= 0 && i != item_)
            SelectItem(i);
        break;
    case evMouseUp:
        if (inBox && i >= 0)
            Choose(i);
        else if (t < 0 && !inBox && !pressedInBar_)
            Leave();
        break;
    default:
        break;
    }
}

std::uint16_t TMenuBar::Run(int title, bool open, const TEvent* start) {
    const int titles = static_cast<int>(menu_->Size());
    if (titles == 0) return 0;
    // However the run ends, memory running out while a box opens among
    // the ways, the bar is left as it was: no box, no title selected, and
    // the text cursor back where a view shows it.
    struct Ending {
        explicit Ending(TMenuBar& menuBar) : bar(menuBar) {}
        Ending(const Ending&) = delete;
        Ending& operator=(const Ending&) = delete;
        ~Ending() {
            bar.CloseBox();
            bar.active_ = false;
            bar.DrawView();
        }
        TMenuBar& bar;
    } ending(*this);
    active_ = true;
    done_ = false;
    chosen_ = 0;
    pressedInBar_ = start != nullptr;
    openingPress_ = start != nullptr;
    SelectTitle(std::clamp(title, 0, titles - 1), open);
    TEvent e;
    if (start) e = *start;
    bool haveEvent = start != nullptr;
    while (!done_) {
        if (!haveEvent) GetEvent(e);
        haveEvent = false;
        if (e.what == evKeyDown)
            HandleMenuKey(e.keyDown.keyCode);
        else if (e.what & (evMouseDown | evMouseMove | evMouseUp))
            HandleMenuMouse(e);
    }
    return chosen_;
}

void TMenuBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    std::uint16_t command = 0;
    if (event.what == evKeyDown) {
        const int t = TitleForLetter(AltCodeLetter(event.keyDown.keyCode));
        if (t < 0) return;
        ClearEvent(event);
        command = Run(t, true, nullptr);
    } else if (event.what == evMouseDown) {
        const int t = TitleAt(event.mouse.where);
        if (t < 0) return;
        const TEvent start = event;
        ClearEvent(event);
        command = Run(t, true, &start);
    } else if (event.what == evCommand && event.message.command == cmMenu) {
        ClearEvent(event);
        command = Run(0, false, nullptr);
    } else {
        return;
    }
    if (command != 0) PutEvent(TEvent::Command(command));
}

} // namespace ui
