// TGroup: a view made of subviews. It owns them, keeps their Z-order (the
// last one is in front), hands events through its pre-process, focused and
// post-process phases, and runs modal loops.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "ui/views/view.h"

namespace ui {

class TGroup : public TView {
  public:
    enum SelectMode { normalSelect, enterSelect, leaveSelect };

    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    TView* current = nullptr;
    Phase phase = phFocused;
    std::uint16_t endState = 0;

    // Inserts in front of all subviews and takes ownership; returns the view.
    template <class T> T* Insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        InsertView(std::unique_ptr<TView>(std::move(view)));
        return raw;
    }
    // Inserts behind `before` (nullptr: behind all).
    TView* InsertBefore(std::unique_ptr<TView> view, TView* before);
    // Takes a subview out and hands back its ownership.
    std::unique_ptr<TView> Remove(TView* view);
    // Takes a subview out and disposes of it once the event at hand is done.
    void Dispose(TView* view);
    bool Owns(const TView* view) const;

    // Subviews from back to front.
    const std::vector<std::unique_ptr<TView>>& Subviews() const { return subviews_; }
    // Calls `action` on the subviews back to front, passing over any that an
    // earlier call took out. It needs no memory for a group of up to
    // kSnapshotOnStack subviews, so that focus and state still change when
    // memory has run out.
    template <class Action> void ForEach(Action&& action) const {
        const std::size_t n = subviews_.size();
        if (n <= kSnapshotOnStack) {
            std::array<TView*, kSnapshotOnStack> snapshot{};
            for (std::size_t i = 0; i < n; ++i)
                snapshot[i] = subviews_[i].get();
            for (std::size_t i = 0; i < n; ++i)
                if (Owns(snapshot[i])) action(snapshot[i]);
            return;
        }
        std::vector<TView*> snapshot;
        snapshot.reserve(n);
        for (const auto& v : subviews_)
            snapshot.push_back(v.get());
        for (TView* v : snapshot)
            if (Owns(v)) action(v);
    }
    static constexpr std::size_t kSnapshotOnStack = 64;
    TView* FirstThat(const std::function<bool(TView*)>& test) const; // front to back

    void MakeFirst(TView* view);
    void SetCurrent(TView* view, SelectMode mode);
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void ResetCurrent();

    void Draw() override;
    // Draws the subviews that asked for it (DrawView), and whatever lies
    // over them where it does; damage, in screen coordinates, grows by what
    // was drawn.
    void DrawPendingViews(TRect& damage);
    // Draws the group and everything in it, on the whole screen.
    void DrawWhole();
    // True when a subview that draws every cell covers the whole group (a
    // window's frame).
    bool DrawsEveryCell() const override;
    TGroup* AsGroup() override { return this; }
    // Takes the new bounds and lets every subview follow the change of size
    // from the place it was put at (TView::FollowOwner).
    void ChangeBounds(const TRect& bounds) override;
    // The part of this group, in its own coordinates, in which a subview
    // may be seen.
    virtual TRect RoomFor(const TView& view) const;
    void HandleEvent(TEvent& event) override;
    void SetState(std::uint16_t aState, bool enable) override;
    bool Valid(std::uint16_t command) override;

    std::uint16_t Execute() override;
    void EndModal(std::uint16_t command) override;
    // Runs a view modally inside this group; the caller keeps ownership.
    template <class T> std::uint16_t ExecView(std::unique_ptr<T>& view) {
        std::unique_ptr<TView> held(view.release());
        const std::uint16_t result = ExecHeld(held);
        view.reset(static_cast<T*>(held.release()));
        return result;
    }
    virtual void EventError(TEvent& event);

    std::size_t DataSize() const override;
    void GetData(std::uint8_t* rec) const override;
    void SetData(const std::uint8_t* rec) override;

    std::string_view ClassName() const override { return "TGroup"; }

  protected:
    void InsertView(std::unique_ptr<TView> view);
    std::uint16_t ExecHeld(std::unique_ptr<TView>& held);

  private:
    // Next or previous selectable subview in insertion order, wrapping.
    TView* FindNext(bool forwards) const;
    void DrawSubview(TView* view);
    // Where a subview and its shadow may show, in this group's coordinates.
    TRect AreaOf(const TView& view) const;
    // True when a later subview draws over every cell that view and its
    // shadow could show.
    bool Hidden(std::size_t index) const;
    // True when no later subview, here or in any owner, shows anything in
    // area (screen coordinates).
    bool NothingOver(const TView& child, const TRect& area) const;
    std::vector<std::unique_ptr<TView>> subviews_;
};

// Views disposed of while an event was handled; freed once the outermost
// event loop has finished that event.
void DisposeLater(std::unique_ptr<TView> view);
void FreeDisposedViews();
int ModalDepth();

} // namespace ui
