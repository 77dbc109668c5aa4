#include "ui/views/group.h"

#include <algorithm>
#include <new>

#include "ui/views/program.h"
#include "ui/views/screen.h"

namespace ui {
namespace {
// Views disposed of during the event at hand. Room for this many is taken at
// the start and kept, so that closing a view needs no memory.
constexpr std::size_t kDisposalsWithoutMemory = 64;
std::vector<std::unique_ptr<TView>>& Graveyard() {
    static std::vector<std::unique_ptr<TView>> views = [] {
        std::vector<std::unique_ptr<TView>> room;
        room.reserve(kDisposalsWithoutMemory);
        return room;
    }();
    return views;
}
int RunningModalLoops = 0;
} // namespace

void DisposeLater(std::unique_ptr<TView> view) {
    Graveyard().push_back(std::move(view));
}
void FreeDisposedViews() {
    // Freeing a view may dispose of more. One at a time, so that the list
    // keeps its room and disposing seldom needs memory.
    std::vector<std::unique_ptr<TView>>& views = Graveyard();
    while (!views.empty()) {
        std::unique_ptr<TView> view = std::move(views.back());
        views.pop_back();
        view.reset();
    }
}
int ModalDepth() {
    return RunningModalLoops;
}

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
    options |= ofSelectable | ofBuffered;
    eventMask = 0xFFFF;
}

TGroup::~TGroup() {
    current = nullptr;
    while (!subviews_.empty()) {
        subviews_.back()->owner = nullptr;
        subviews_.pop_back();
    }
}

void TGroup::InsertView(std::unique_ptr<TView> view) {
    InsertBefore(std::move(view), nullptr);
}

TView* TGroup::InsertBefore(std::unique_ptr<TView> view, TView* before) {
    TView* p = view.get();
    if (!p) return nullptr;
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    p->owner = this;
    p->KeepPlace();
    const bool wasVisible = p->GetState(sfVisible);
    p->state &= static_cast<std::uint16_t>(~sfVisible);
    auto pos = subviews_.end();
    if (before) {
        pos = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == before; });
    }
    subviews_.insert(pos, std::move(view));
    try {
        if (wasVisible) p->Show();
        if (GetState(sfActive)) p->SetState(sfActive, true);
        if ((p->options & ofSelectable) && p->GetState(sfVisible) && !before)
            SetCurrent(p, normalSelect);
    } catch (...) {
        // Inserted whole or not at all: a view half shown would be on the
        // screen without anyone knowing it is there.
        Remove(p);
        throw;
    }
    RequestRepaint();
    return p;
}

bool TGroup::Owns(const TView* view) const {
    return std::any_of(subviews_.begin(), subviews_.end(),
                       [&](const auto& v) { return v.get() == view; });
}

std::unique_ptr<TView> TGroup::Remove(TView* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return nullptr;
    if (current == view) {
        // Hand the focus to the view behind, as a person expects when a
        // window closes.
        TView* next = nullptr;
        for (auto r = subviews_.rbegin(); r != subviews_.rend(); ++r) {
            TView* v = r->get();
            if (v != view && (v->options & ofSelectable) && v->GetState(sfVisible) &&
                !v->GetState(sfDisabled)) {
                next = v;
                break;
            }
        }
        SetCurrent(next, leaveSelect);
        if (current == view) current = nullptr;
    }
    it = std::find_if(subviews_.begin(), subviews_.end(),
                      [&](const auto& v) { return v.get() == view; });
    std::unique_ptr<TView> out = std::move(*it);
    subviews_.erase(it);
    if (current == view) current = nullptr;
    out->state &= static_cast<std::uint16_t>(~(sfActive | sfSelected | sfFocused));
    out->owner = nullptr;
    RequestRepaint();
    return out;
}

void TGroup::Dispose(TView* view) {
    if (auto p = Remove(view)) DisposeLater(std::move(p));
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
    for (auto r = subviews_.rbegin(); r != subviews_.rend(); ++r)
        if (test(r->get())) return r->get();
    return nullptr;
}

void TGroup::MakeFirst(TView* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end() || it + 1 == subviews_.end()) return;
    std::unique_ptr<TView> held = std::move(*it);
    subviews_.erase(it);
    subviews_.push_back(std::move(held));
    RequestRepaint();
}

void TGroup::SetCurrent(TView* view, SelectMode mode) {
    if (current == view) return;
    TView* old = current;
    if (old) {
        if (GetState(sfFocused)) old->SetState(sfFocused, false);
        if (mode != enterSelect) old->SetState(sfSelected, false);
    }
    current = view;
    if (view) {
        if (mode != enterSelect) view->SetState(sfSelected, true);
        if (GetState(sfFocused)) view->SetState(sfFocused, true);
    }
    RequestRepaint();
}

TView* TGroup::FindNext(bool forwards) const {
    const int n = static_cast<int>(subviews_.size());
    if (n == 0) return nullptr;
    int start = n - 1;
    for (int i = 0; i < n; ++i)
        if (subviews_[static_cast<std::size_t>(i)].get() == current) start = i;
    // The Tab direction (forwards == false) runs in insertion order.
    const int step = forwards ? -1 : 1;
    int i = start;
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        TView* v = subviews_[static_cast<std::size_t>(i)].get();
        if ((v->options & ofSelectable) && v->GetState(sfVisible) && !v->GetState(sfDisabled))
            return v == current ? nullptr : v;
    }
    return nullptr;
}

void TGroup::SelectNext(bool forwards) {
    if (TView* p = FindNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
    if (TView* p = FindNext(forwards)) return p->Focus();
    return true;
}

void TGroup::ResetCurrent() {
    for (auto r = subviews_.rbegin(); r != subviews_.rend(); ++r) {
        TView* v = r->get();
        if ((v->options & ofSelectable) && v->GetState(sfVisible) && !v->GetState(sfDisabled)) {
            SetCurrent(v, normalSelect);
            return;
        }
    }
    SetCurrent(nullptr, normalSelect);
}

void TGroup::DrawSubview(TView* view) {
    view->drawPending_ = false;
    if (!view->GetState(sfVisible)) return;
    view->Draw();
    view->Drawn();
    if (view->GetState(sfShadow) && (ShadowSize.x > 0 || ShadowSize.y > 0)) {
        ScreenBuffer& screen = TheScreen();
        const TRect clip = RoomFor(*view);
        const TPoint base = MakeGlobal({0, 0});
        const TRect b = view->GetBounds();
        const TRect& drawClip = DrawClip();
        auto shade = [&](int x, int y) {
            if (!clip.Contains({x, y})) return;
            const int gx = base.x + x, gy = base.y + y;
            if (screen.InRange(gx, gy) && drawClip.Contains({gx, gy}))
                screen.At(gx, gy).attr = ShadowAttr;
        };
        for (int y = b.a.y + ShadowSize.y; y < b.b.y + ShadowSize.y; ++y)
            for (int x = b.b.x; x < b.b.x + ShadowSize.x; ++x)
                shade(x, y);
        for (int y = b.b.y; y < b.b.y + ShadowSize.y; ++y)
            for (int x = b.a.x + ShadowSize.x; x < b.b.x; ++x)
                shade(x, y);
    }
}

void TGroup::Draw() {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (!Hidden(i)) DrawSubview(subviews_[i].get());
}

namespace {
// The smallest rectangle holding both; an empty one holds nothing.
TRect Covering(const TRect& r, const TRect& s) {
    if (r.Empty()) return s;
    if (s.Empty()) return r;
    return {std::min(r.a.x, s.a.x), std::min(r.a.y, s.a.y), std::max(r.b.x, s.b.x),
            std::max(r.b.y, s.b.y)};
}
bool Meet(TRect r, const TRect& s) {
    return !r.Intersect(s).Empty();
}
} // namespace

void TGroup::DrawWhole() {
    drawPending_ = false;
    ResetDrawClip();
    Draw();
}

void TGroup::DrawPendingViews(TRect& damage) {
    const TPoint base = MakeGlobal({0, 0});
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        TView* view = subviews_[i].get();
        if (!view->GetState(sfVisible) || Hidden(i)) {
            view->drawPending_ = false;
            continue;
        }
        TRect area = AreaOf(*view);
        area.Move(base.x, base.y);
        if (view->drawPending_) {
            // What it drew last is still all there: it may move it.
            TRect clip = area;
            if (!Meet(area, damage) && NothingOver(*view, area)) view->MoveDrawn(clip);
            damage = Covering(damage, area);
            SetDrawClip(clip);
            DrawSubview(view);
            continue;
        }
        if (Meet(area, damage)) {
            // Drawn again where something under it was.
            SetDrawClip(damage);
            DrawSubview(view);
        }
        if (TGroup* group = view->AsGroup()) group->DrawPendingViews(damage);
    }
}

bool TGroup::NothingOver(const TView& child, const TRect& area) const {
    const TPoint base = MakeGlobal({0, 0});
    bool later = false;
    for (const auto& view : subviews_) {
        if (view.get() == &child) {
            later = true;
            continue;
        }
        if (!later || !view->GetState(sfVisible)) continue;
        TRect above = AreaOf(*view);
        above.Move(base.x, base.y);
        if (Meet(above, area)) return false;
    }
    return owner == nullptr || owner->NothingOver(*this, area);
}

TRect TGroup::AreaOf(const TView& view) const {
    TRect area = view.GetBounds();
    if (view.GetState(sfShadow)) {
        area.b.x += std::max(ShadowSize.x, 0);
        area.b.y += std::max(ShadowSize.y, 0);
    }
    return area.Intersect(RoomFor(view));
}

bool TGroup::Hidden(std::size_t index) const {
    const TView& view = *subviews_[index];
    // The focused view places the cursor as it draws.
    if (!view.GetState(sfVisible) || view.GetState(sfFocused)) return false;
    const TRect area = AreaOf(view);
    for (std::size_t i = index + 1; i < subviews_.size(); ++i) {
        const TView& above = *subviews_[i];
        if (!above.GetState(sfVisible) || !above.DrawsEveryCell()) continue;
        TRect cover = above.GetBounds();
        cover.Intersect(RoomFor(above));
        if (area.a.x >= cover.a.x && area.a.y >= cover.a.y && area.b.x <= cover.b.x &&
            area.b.y <= cover.b.y)
            return true;
    }
    return false;
}

bool TGroup::DrawsEveryCell() const {
    const TRect extent = GetExtent();
    for (const auto& v : subviews_) {
        if (!v->GetState(sfVisible) || !v->DrawsEveryCell()) continue;
        const TRect b = v->GetBounds();
        if (b.a.x <= extent.a.x && b.a.y <= extent.a.y && b.b.x >= extent.b.x &&
            b.b.y >= extent.b.y)
            return true;
    }
    return false;
}

void TGroup::ChangeBounds(const TRect& bounds) {
    const TPoint before = size;
    SetBounds(bounds);
    if (size != before) ForEach([](TView* v) { v->FollowOwner(); });
    RequestRepaint();
}

TRect TGroup::RoomFor(const TView&) const {
    return GetClipRect();
}

namespace {
bool Deliverable(const TView* view, const TEvent& event) {
    if (!view) return false;
    if (view->GetState(sfDisabled) && (event.what & (evMouse | evKeyboard))) return false;
    return (view->eventMask & event.what) != 0;
}
} // namespace

void TGroup::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    auto handle = [&](TView* v) {
        if (event.what != evNothing && Owns(v) && Deliverable(v, event)) v->HandleEvent(event);
    };
    if (event.what & (evKeyboard | evCommand)) {
        phase = phPreProcess;
        ForEach([&](TView* v) {
            if (v->options & ofPreProcess) handle(v);
        });
        phase = phFocused;
        if (current) handle(current);
        phase = phPostProcess;
        ForEach([&](TView* v) {
            if (v->options & ofPostProcess) handle(v);
        });
        phase = phFocused;
    } else if (event.what & evMouse) {
        phase = phFocused;
        if (TView* v = FirstThat([&](TView* c) { return c->ContainsMouse(event); })) handle(v);
    } else if (event.what & evMessage) {
        phase = phFocused;
        ForEach([&](TView* v) { handle(v); });
    }
}

void TGroup::SetState(std::uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfActive | sfDragging)) {
        ForEach([&](TView* v) { v->SetState(aState, enable); });
    } else if (aState & sfFocused) {
        if (current) current->SetState(sfFocused, enable);
    } else if (aState & sfExposed) {
        ForEach([&](TView* v) {
            if (v->GetState(sfVisible)) v->SetState(sfExposed, enable);
        });
    }
}

bool TGroup::Valid(std::uint16_t command) {
    if (command == cmReleasedFocus)
        return !current || !(current->options & ofValidate) || current->Valid(command);
    bool ok = true;
    ForEach([&](TView* v) {
        if (ok && !v->Valid(command)) ok = false;
    });
    return ok;
}

std::uint16_t TGroup::Execute() {
    // Counted for as long as the loop runs, however it ends.
    struct Depth {
        Depth() { ++RunningModalLoops; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        ~Depth() { --RunningModalLoops; }
    } depth;
    // Every command, every redraw and every check of how the loop may end
    // leaves things as they were when an allocation fails; the event ends
    // there, and a view that could not check its ending stays open.
    const auto exhausted = [] {
        if (TProgram::application) TProgram::application->ReportOutOfMemory();
    };
    for (;;) {
        endState = 0;
        do {
            TEvent e;
            try {
                GetEvent(e);
                HandleEvent(e);
                if (e.what != evNothing) EventError(e);
            } catch (const std::bad_alloc&) {
                exhausted();
            }
        } while (endState == 0);
        try {
            if (Valid(endState)) return endState;
        } catch (const std::bad_alloc&) {
            exhausted();
        }
    }
}

void TGroup::EndModal(std::uint16_t command) {
    if (GetState(sfModal))
        endState = command;
    else
        TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
    if (owner) owner->EventError(event);
}

std::uint16_t TGroup::ExecHeld(std::unique_ptr<TView>& held) {
    TView* p = held.get();
    if (!p) return cmCancel;
    const std::uint16_t saveOptions = p->options;
    TView* saveCurrent = current;
    p->options &= static_cast<std::uint16_t>(~ofSelectable);
    p->SetState(sfModal, true);
    // Run or not run at all: a modal view left standing without its loop
    // would take no answer.
    TView* raw = Insert(std::move(held));
    try {
        SetCurrent(raw, normalSelect);
    } catch (...) {
        held = Remove(raw);
        throw;
    }
    std::uint16_t result = cmCancel;
    try {
        result = raw->Execute();
    } catch (...) {
        held = Remove(raw);
        throw;
    }
    held = Remove(raw);
    if (held) {
        held->SetState(sfModal, false);
        held->options = saveOptions;
    }
    // The answer stands even when the focus cannot be given back for want
    // of memory.
    try {
        if (saveCurrent && Owns(saveCurrent))
            SetCurrent(saveCurrent, leaveSelect);
        else
            ResetCurrent();
    } catch (const std::bad_alloc&) {
    }
    RequestRepaint();
    return result;
}

std::size_t TGroup::DataSize() const {
    std::size_t n = 0;
    for (const auto& v : subviews_)
        n += v->DataSize();
    return n;
}

void TGroup::GetData(std::uint8_t* rec) const {
    std::size_t offset = 0;
    for (const auto& v : subviews_) {
        v->GetData(rec + offset);
        offset += v->DataSize();
    }
}

void TGroup::SetData(const std::uint8_t* rec) {
    std::size_t offset = 0;
    for (const auto& v : subviews_) {
        v->SetData(rec + offset);
        offset += v->DataSize();
    }
}

} // namespace ui
