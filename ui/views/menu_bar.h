// TMenuBar: the top row with the submenu titles, and TMenuBox, the dropped
// list of one submenu's entries. While a menu is open the bar runs its own
// loop over the events; choosing an entry puts its command into the queue.
#pragma once

#include <memory>

#include "ui/views/menu.h"
#include "ui/views/view.h"

namespace ui {

// A box taller than the room the screen leaves it shows the entries that
// fit between its top and bottom edge and scrolls to keep the selected one
// in sight; an entry out of sight can be neither clicked nor chosen.
class TMenuBox : public TView {
  public:
    // `where`: the top left corner the box wants, in its owner.
    TMenuBox(const TMenu& menu, TPoint where, const TRect& limits);
    const TMenu& menu;
    int selected = 0;

    // The entry under a screen position, or -1.
    int ItemAt(TPoint where) const;
    // Whether entry i can be seen (with the box scrolled to the selection).
    bool Shows(int item);
    void Draw() override;
    // The box keeps under its title, shifted left as far as the owner's
    // width asks.
    void CalcBounds(TRect& bounds, TPoint delta) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TMenuBox"; }

    // Bounds for a box of the menu whose top left corner is wanted at
    // `where`, shifted left or right to keep inside `limits`.
    static TRect BoundsFor(const TMenu& menu, TPoint where, const TRect& limits);

  private:
    int Count() const { return static_cast<int>(menu.Size()); }
    // Entry rows the screen leaves room for.
    int RowsInSight() const;
    void KeepSelectedInSight();
    TPoint where_;
    int first_ = 0; // the entry on the box's first row
};

class TMenuBar : public TView {
  public:
    TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
    ~TMenuBar() override;

    void Draw() override;
    void HandleEvent(TEvent& event) override;
    const TPalette& GetPalette() const override;
    std::string_view ClassName() const override { return "TMenuBar"; }

    const TMenu& Menu() const { return *menu_; }
    // Column where the title of submenu i starts (its leading blank).
    int TitleX(int i) const;
    int TitleAt(TPoint where) const;
    // Whether the bar runs its menu loop (a title selected, maybe a box open).
    bool Running() const { return active_; }

  private:
    // Runs the menu until an entry is chosen (its command) or the menu is
    // left (0). `start` is the press on a title that opened it, if any.
    std::uint16_t Run(int title, bool open, const TEvent* start);
    // The steps of a run.
    void SelectTitle(int title, bool open);
    void SelectItem(int item);
    void StepItem(int step);
    void Choose(int item);
    void Leave() { done_ = true; }
    void HandleMenuKey(std::uint16_t keyCode);
    void HandleMenuMouse(const TEvent& event);
    void Show();
    int ItemCount() const;

    void OpenBoxFor(int title, int item);
    void CloseBox();
    int TitleForLetter(char letter) const;

    std::unique_ptr<TMenu> menu_;
    bool active_ = false;
    int selected_ = 0;
    TMenuBox* box_ = nullptr;
    int boxTitle_ = -1;
    // The run's state.
    bool open_ = false;
    int item_ = 0;
    bool done_ = false;
    std::uint16_t chosen_ = 0;
    bool pressedInBar_ = false;
    bool openingPress_ = false; // the press that opened the menu is still held
};

} // namespace ui
