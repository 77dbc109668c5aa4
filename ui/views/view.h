// TView: a rectangle of the screen that draws itself and handles events.
// Every visible thing of the windowing layer is one; groups hold others.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/core/commands.h"
#include "ui/core/draw_buffer.h"
#include "ui/core/event.h"
#include "ui/core/geometry.h"
#include "ui/core/palette.h"

namespace ui {

class TGroup;
class TViewWatch;

enum StateFlag : std::uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,
    sfShadow = 0x0008,
    sfActive = 0x0010,
    sfSelected = 0x0020,
    sfFocused = 0x0040,
    sfDragging = 0x0080,
    sfDisabled = 0x0100,
    sfModal = 0x0200,
    sfDefault = 0x0400,
    sfExposed = 0x0800,
};

enum OptionFlag : std::uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,
    ofFirstClick = 0x0004,
    ofFramed = 0x0008,
    ofPreProcess = 0x0010,
    ofPostProcess = 0x0020,
    ofBuffered = 0x0040,
    ofTileable = 0x0080,
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = 0x0300,
    ofValidate = 0x0400,
};

enum GrowFlag : std::uint8_t {
    gfGrowLoX = 0x01,
    gfGrowLoY = 0x02,
    gfGrowHiX = 0x04,
    gfGrowHiY = 0x08,
    gfGrowAll = 0x0F,
    gfGrowRel = 0x10,
};

enum DragFlag : std::uint8_t {
    dmDragMove = 0x01,
    dmDragGrow = 0x02,
    dmLimitLoX = 0x10,
    dmLimitLoY = 0x20,
    dmLimitHiX = 0x40,
    dmLimitHiY = 0x80,
    dmLimitAll = 0xF0,
};

// Where a group is in handing an event on.
enum Phase : std::uint8_t { phFocused, phPreProcess, phPostProcess };

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    // Geometry, relative to the owner.
    TPoint origin;
    TPoint size;
    TPoint cursor;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    std::uint16_t helpCtx = 0;
    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    TGroup* owner = nullptr;

    TRect GetBounds() const;
    TRect GetExtent() const; // (0, 0) to size
    // What of the view can be seen, in its own coordinates: its extent cut
    // by every owner's room for it.
    TRect GetClipRect() const;
    virtual void ChangeBounds(const TRect& bounds);
    // Puts the view at these bounds: from now on they are its own, and a
    // change of the owner's size is reckoned from them (see FollowOwner).
    void SetBounds(const TRect& bounds);
    void Locate(TRect bounds);
    void MoveTo(int x, int y);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // The bounds for the owner's present size, from the bounds the view was
    // put at and `delta`, the owner's growth since then: grow mode, centring
    // and the size limits applied once, so that shrinking and growing back
    // gives the bounds the view had.
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    // Called by the owner once its size has changed.
    void FollowOwner();
    // Takes the present bounds as the view's own in the owner's present size
    // (the owner does this when it takes the view in).
    void KeepPlace();

    TPoint MakeGlobal(TPoint source) const;
    TPoint MakeLocal(TPoint source) const;
    bool MouseInView(TPoint mouse) const;
    bool ContainsMouse(const TEvent& event) const;

    // Drawing. Views draw into the screen grid. A change of state, bounds or
    // order repaints the whole tree from back to front; a view whose content
    // changed calls DrawView, and only it and what lies over it are drawn
    // again.
    virtual void Draw();
    // True when Draw writes every cell of the view's bounds: whatever lies
    // wholly under it need not be drawn. A subclass that draws less must
    // say false again.
    virtual bool DrawsEveryCell() const { return false; }
    // The view as a group, null when it is none: asked for every view of a
    // draw and of the cursor's way down, cheaper than a dynamic_cast.
    virtual TGroup* AsGroup() { return nullptr; }
    void DrawView();
    bool DrawPending() const { return drawPending_; }
    // Before the view is drawn for a change of its own, when the screen
    // still holds all it drew last and nothing lies over it: a view whose
    // cells only moved may move them on the screen and narrow clip (screen
    // coordinates, its whole area at first) to what is left to draw.
    virtual void MoveDrawn(TRect& clip) { (void)clip; }
    // After every Draw, whole or clipped.
    virtual void Drawn() {}
    // The rows of the view, from first up to end, that lie in the part
    // being drawn; none (first == end) when it does not show.
    void RowsInDrawClip(int& first, int& end) const;
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    // The buffer's cells down one column: cell i at (x, y + i).
    void WriteColumn(int x, int y, int h, const TDrawBuffer& buffer);

    // Colours: an index into this view's palette, mapped through the owners'
    // palettes down to the application's attribute.
    virtual const TPalette& GetPalette() const;
    std::uint8_t GetColor(std::uint8_t index) const;
    // Two indices packed as for MoveCStr (low byte first).
    std::uint16_t GetColor2(std::uint8_t lo, std::uint8_t hi) const;

    // Events.
    virtual void HandleEvent(TEvent& event);
    void ClearEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    bool MouseEvent(TEvent& event, std::uint16_t mask);

    // State, selection and focus.
    virtual void SetState(std::uint16_t aState, bool enable);
    bool GetState(std::uint16_t aState) const { return (state & aState) == aState; }
    void Select();
    bool Focus();
    void Show();
    void Hide();

    // Modal runs.
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);
    TView* TopView();

    virtual bool Valid(std::uint16_t command);
    // Data transfer as byte images; the default view has none.
    virtual std::size_t DataSize() const { return 0; }
    virtual void GetData(std::uint8_t* rec) const { (void)rec; }
    virtual void SetData(const std::uint8_t* rec) { (void)rec; }

    void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Takes the view out of its owner and disposes of it once the current
    // event has been handled; the caller must not use the view afterwards.
    virtual void Close();

    virtual std::string_view ClassName() const { return "TView"; }

  protected:
    bool Exposed() const;
    // The part of the w x h cells at x, y that shows, in the view's own
    // coordinates; false when none does. base is the view's origin on the
    // screen.
    bool VisiblePart(int x, int y, int w, int h, TRect& part, TPoint& base) const;
    // Where the view was put and the owner's size at that time.
    TRect placed_;
    TPoint placedIn_;

  private:
    friend class TViewWatch;
    friend class TGroup; // clears drawPending_ once it has drawn the view
    bool drawPending_ = false;
    TViewWatch* watches_ = nullptr; // cleared when the view is destroyed
    bool following_ = false;
};

// Size of the shadow windows cast; (2, 1) unless the application changes it.
extern TPoint ShadowSize;
extern std::uint8_t ShadowAttr;

} // namespace ui
