#include "ui/views/window.h"

#include "ui/core/keys.h"
#include "ui/views/frame.h"
#include "ui/views/scroll_bar.h"

namespace ui {

TWindow::TWindow(const TRect& bounds, std::string_view aTitle, int aNumber)
    : TGroup(bounds), zoomRect(GetBounds()), number(aNumber), title(aTitle) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    frame = Insert(InitFrame(GetExtent()));
}

std::unique_ptr<TFrame> TWindow::InitFrame(const TRect& bounds) {
    return std::make_unique<TFrame>(bounds);
}

std::string_view TWindow::GetTitle(int) const {
    return title;
}

const TPalette& TWindow::GetPalette() const {
    static const TPalette blue{8, 9, 10, 11, 12, 13, 14, 15};
    static const TPalette cyan{16, 17, 18, 19, 20, 21, 22, 23};
    static const TPalette gray{24, 25, 26, 27, 28, 29, 30, 31};
    switch (palette) {
    case wpCyanWindow:
        return cyan;
    case wpGrayWindow:
        return gray;
    default:
        return blue;
    }
}

void TWindow::Close() {
    if (Valid(cmClose)) TView::Close();
}

void TWindow::HandleEvent(TEvent& event) {
    TGroup::HandleEvent(event);
    if (event.what == evCommand) {
        const void* info = event.message.infoPtr;
        switch (event.message.command) {
        case cmClose:
            if ((flags & wfClose) && (info == nullptr || info == this)) {
                ClearEvent(event);
                if (!GetState(sfModal))
                    Close();
                else
                    PutEvent(TEvent::Command(cmCancel, this));
            }
            break;
        case cmZoom:
            if ((flags & wfZoom) && (info == nullptr || info == this)) {
                Zoom();
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            FocusNext(false);
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            FocusNext(true);
            ClearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum) {
        const auto wanted = reinterpret_cast<std::intptr_t>(event.message.infoPtr);
        if (number > 0 && wanted == number && (options & ofSelectable)) {
            Select();
            ClearEvent(event);
        }
    }
}

void TWindow::SetState(std::uint16_t aState, bool enable) {
    TGroup::SetState(aState, enable);
    if (aState & sfSelected) SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
    TView::SizeLimits(min, max);
    min = kMinWinSize;
}

void TWindow::Zoom() {
    TPoint min, max;
    SizeLimits(min, max);
    if (size != max) {
        zoomRect = GetBounds();
        Locate(TRect({0, 0}, max));
    } else {
        Locate(zoomRect);
    }
}

TScrollBar* TWindow::StandardScrollBar(std::uint16_t aOptions) {
    const TRect r = GetExtent();
    // The bottom bar leaves the corners to the frame and its resize handle.
    const TRect bounds = (aOptions & sbVertical) ? TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1)
                                                 : TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
    TScrollBar* bar = Insert(std::make_unique<TScrollBar>(bounds));
    if (aOptions & sbHandleKeyboard) bar->options |= ofPostProcess;
    return bar;
}

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

const TPalette& TDialog::GetPalette() const {
    static const TPalette gray{32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                               48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
    return gray;
}

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            PutEvent(TEvent::Command(cmCancel, this));
            ClearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            // Only this dialog's default button answers, not that of another
            // dialog on the desktop.
            ClearEvent(event);
            TEvent e;
            e.what = evBroadcast;
            e.message = {cmDefault, nullptr};
            HandleEvent(e);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
        case cmOK:
        case cmCancel:
        case cmYes:
        case cmNo:
            if (GetState(sfModal)) {
                EndModal(event.message.command);
                ClearEvent(event);
            }
            break;
        default:
            break;
        }
    }
}

bool TDialog::Valid(std::uint16_t command) {
    if (command == cmCancel) return true;
    return TGroup::Valid(command);
}

} // namespace ui
