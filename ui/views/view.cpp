#include "ui/views/view.h"

#include <algorithm>

#include "ui/views/group.h"
#include "ui/views/screen.h"
#include "ui/views/view_ptr.h"

namespace ui {

namespace {
// A length kept within the limits; the lower limit wins where they cross
// (a window's minimum on a screen smaller than it).
int Limited(int length, int min, int max) {
    return std::max(min, std::min(length, max));
}
} // namespace

TPoint ShadowSize{2, 1};
std::uint8_t ShadowAttr = 0x08;

TView::TView(const TRect& bounds) {
    SetBounds(bounds);
}
TView::~TView() {
    while (watches_)
        watches_->Watch(nullptr);
}

void TViewWatch::Watch(TView* view) {
    if (view_ == view) return;
    if (view_) {
        TViewWatch** link = &view_->watches_;
        while (*link != this)
            link = &(*link)->next_;
        *link = next_;
        next_ = nullptr;
    }
    view_ = view;
    if (view_) {
        next_ = view_->watches_;
        view_->watches_ = this;
    }
}

TRect TView::GetBounds() const {
    return {origin, origin + size};
}
TRect TView::GetExtent() const {
    return {{0, 0}, size};
}

TRect TView::GetClipRect() const {
    TRect clip = GetBounds();
    if (owner) clip.Intersect(owner->RoomFor(*this));
    clip.Move(-origin.x, -origin.y);
    return clip;
}

void TView::SetBounds(const TRect& bounds) {
    origin = bounds.a;
    size = {std::max(0, bounds.Width()), std::max(0, bounds.Height())};
    if (!following_) {
        placed_ = bounds;
        placedIn_ = owner ? owner->size : TPoint{};
    }
}

void TView::KeepPlace() {
    placed_ = GetBounds();
    placedIn_ = owner ? owner->size : TPoint{};
}

void TView::FollowOwner() {
    if (!owner) return;
    TRect r;
    CalcBounds(r, owner->size - placedIn_);
    following_ = true;
    if (r != GetBounds()) ChangeBounds(r);
    following_ = false;
}

void TView::ChangeBounds(const TRect& bounds) {
    SetBounds(bounds);
    DrawView();
}

void TView::Locate(TRect bounds) {
    TPoint min, max;
    SizeLimits(min, max);
    bounds.b.x = bounds.a.x + Limited(bounds.Width(), min.x, max.x);
    bounds.b.y = bounds.a.y + Limited(bounds.Height(), min.y, max.y);
    if (bounds != GetBounds()) {
        ChangeBounds(bounds);
        RequestRepaint();
    }
}

void TView::MoveTo(int x, int y) {
    TRect r = GetBounds();
    r.Move(x - origin.x, y - origin.y);
    Locate(r);
}

void TView::SizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    max = owner ? owner->size : TPoint{32767, 32767};
}

void TView::CalcBounds(TRect& bounds, TPoint delta) {
    bounds = placed_;
    const TPoint now = owner ? owner->size : TPoint{0, 0};
    auto grow = [&](int& coord, int sizeNow, int d) {
        const int sizeThen = sizeNow - d;
        if (!(growMode & gfGrowRel))
            coord += d;
        else if (sizeThen > 0)
            coord = (coord * sizeNow + sizeThen / 2) / sizeThen;
    };
    if (growMode & gfGrowLoX) grow(bounds.a.x, now.x, delta.x);
    if (growMode & gfGrowHiX) grow(bounds.b.x, now.x, delta.x);
    if (growMode & gfGrowLoY) grow(bounds.a.y, now.y, delta.y);
    if (growMode & gfGrowHiY) grow(bounds.b.y, now.y, delta.y);
    if (growMode & gfGrowAll) {
        // Only a view that grows is held to its size limits; one that does
        // not keeps its size and is clipped.
        TPoint min, max;
        SizeLimits(min, max);
        bounds.b.x = bounds.a.x + Limited(bounds.Width(), min.x, max.x);
        bounds.b.y = bounds.a.y + Limited(bounds.Height(), min.y, max.y);
    }
    // A view that was centred stays centred; one moved away from the centre
    // keeps its place.
    const TPoint then = placedIn_;
    if ((options & ofCenterX) && placed_.a.x == (then.x - placed_.Width()) / 2)
        bounds.Move((now.x - bounds.Width()) / 2 - bounds.a.x, 0);
    if ((options & ofCenterY) && placed_.a.y == (then.y - placed_.Height()) / 2)
        bounds.Move(0, (now.y - bounds.Height()) / 2 - bounds.a.y);
}

TPoint TView::MakeGlobal(TPoint source) const {
    for (const TView* v = this; v; v = v->owner)
        source += v->origin;
    return source;
}

TPoint TView::MakeLocal(TPoint source) const {
    for (const TView* v = this; v; v = v->owner)
        source -= v->origin;
    return source;
}

bool TView::MouseInView(TPoint mouse) const {
    // What cannot be seen cannot be clicked.
    return GetClipRect().Contains(MakeLocal(mouse));
}
bool TView::ContainsMouse(const TEvent& event) const {
    return GetState(sfVisible) && MouseInView(event.mouse.where);
}

void TView::Draw() {
    TDrawBuffer b(size.x);
    b.MoveChar(0, ' ', GetColor(1), size.x);
    WriteLine(0, 0, size.x, size.y, b);
}

void TView::DrawView() {
    drawPending_ = true;
    RequestDraw();
}

bool TView::Exposed() const {
    for (const TView* v = this; v; v = v->owner)
        if (!v->GetState(sfVisible)) return false;
    return true;
}

bool TView::VisiblePart(int x, int y, int w, int h, TRect& part, TPoint& base) const {
    if (!Exposed()) return false;
    const ScreenBuffer& screen = TheScreen();
    const TRect clip = GetClipRect();
    const TRect& drawClip = DrawClip();
    base = MakeGlobal({0, 0});
    // Inside the clip, the part being drawn and the screen.
    part = TRect(std::max({x, clip.a.x, drawClip.a.x - base.x, -base.x}),
                 std::max({y, clip.a.y, drawClip.a.y - base.y, -base.y}),
                 std::min({x + w, clip.b.x, drawClip.b.x - base.x, screen.Width() - base.x}),
                 std::min({y + h, clip.b.y, drawClip.b.y - base.y, screen.Height() - base.y}));
    return !part.Empty();
}

void TView::RowsInDrawClip(int& first, int& end) const {
    TRect part;
    TPoint base;
    first = end = 0;
    if (!VisiblePart(0, 0, size.x, size.y, part, base)) return;
    first = part.a.y;
    end = part.b.y;
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
    TRect part;
    TPoint base;
    if (!VisiblePart(x, y, std::min(w, buffer.Width()), h, part, base)) return;
    ScreenBuffer& screen = TheScreen();
    for (int row = part.a.y; row < part.b.y; ++row)
        screen.Write(base.x + part.a.x, base.y + row, buffer.Data() + (part.a.x - x), part.Width());
}

void TView::WriteColumn(int x, int y, int h, const TDrawBuffer& buffer) {
    TRect part;
    TPoint base;
    if (!VisiblePart(x, y, 1, std::min(h, buffer.Width()), part, base)) return;
    TheScreen().WriteColumn(base.x + x, base.y + part.a.y, &buffer[part.a.y - y], part.Height());
}

const TPalette& TView::GetPalette() const {
    static const TPalette none;
    return none;
}

std::uint8_t TView::GetColor(std::uint8_t index) const {
    int color = index;
    for (const TView* v = this; v; v = v->owner) {
        const TPalette& p = v->GetPalette();
        if (p.Empty()) continue;
        if (color < 1 || color > p.Size()) return kErrorAttribute;
        color = p[color];
        if (color == 0) return kErrorAttribute;
    }
    return static_cast<std::uint8_t>(color);
}

std::uint16_t TView::GetColor2(std::uint8_t lo, std::uint8_t hi) const {
    return static_cast<std::uint16_t>(GetColor(lo) | (GetColor(hi) << 8));
}

void TView::HandleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        // A press selects a view that is neither selected nor disabled (either
        // flag is enough to leave it be).
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            Select();
            if (!(options & ofFirstClick)) ClearEvent(event);
        }
    }
}

void TView::ClearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

void TView::GetEvent(TEvent& event) {
    if (owner)
        owner->GetEvent(event);
    else
        event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
    if (owner) owner->PutEvent(event);
}

bool TView::MouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        GetEvent(event);
    } while (!(event.what & (mask | evMouseUp)));
    return event.what != evMouseUp;
}

void TView::SetState(std::uint16_t aState, bool enable) {
    if (enable)
        state |= aState;
    else
        state &= static_cast<std::uint16_t>(~aState);
    if (!owner) return;
    switch (aState) {
    case sfVisible:
        if (owner->GetState(sfExposed)) SetState(sfExposed, enable);
        RequestRepaint();
        break;
    case sfFocused: {
        TEvent e;
        e.what = evBroadcast;
        e.message.command = enable ? cmReceivedFocus : cmReleasedFocus;
        e.message.infoPtr = this;
        owner->HandleEvent(e);
        RequestRepaint();
        break;
    }
    default:
        RequestRepaint();
        break;
    }
}

void TView::Select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect) owner ? owner->MakeFirst(this) : void();
    if (owner) owner->SetCurrent(this, TGroup::normalSelect);
}

bool TView::Focus() {
    bool result = true;
    if (!(state & (sfSelected | sfModal))) {
        if (owner) {
            result = owner->Focus();
            if (result) {
                if (!owner->current || !(owner->current->options & ofValidate) ||
                    owner->current->Valid(cmReleasedFocus))
                    Select();
                else
                    return false;
            }
        }
    }
    return result;
}

void TView::Show() {
    if (!GetState(sfVisible)) SetState(sfVisible, true);
}
void TView::Hide() {
    if (GetState(sfVisible)) SetState(sfVisible, false);
}

std::uint16_t TView::Execute() {
    return cmCancel;
}

void TView::EndModal(std::uint16_t command) {
    if (TView* top = TopView()) top->EndModal(command);
}

TView* TView::TopView() {
    for (TView* v = this; v; v = v->owner)
        if (v->GetState(sfModal)) return v;
    return nullptr;
}

bool TView::Valid(std::uint16_t) {
    return true;
}

void TView::DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize,
                     TPoint maxSize) {
    SetState(sfDragging, true);
    auto moveGrow = [&](TPoint p, TPoint s) {
        s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
        s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
        p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
        p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
        if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
        if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
        if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
        if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
        const TRect r(p, p + s);
        if (r != GetBounds()) {
            Locate(r);
            RequestRepaint();
        }
    };
    if (event.what == evMouseDown) {
        if (mode & dmDragMove) {
            const TPoint grab =
                origin - (owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where);
            while (MouseEvent(event, evMouseMove)) {
                const TPoint m = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
                moveGrow(m + grab, size);
            }
        } else {
            const TPoint grab =
                size - (owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where);
            while (MouseEvent(event, evMouseMove)) {
                const TPoint m = owner ? owner->MakeLocal(event.mouse.where) : event.mouse.where;
                moveGrow(origin, m + grab);
            }
        }
    }
    SetState(sfDragging, false);
}

void TView::Close() {
    if (owner) owner->Dispose(this);
}

} // namespace ui
