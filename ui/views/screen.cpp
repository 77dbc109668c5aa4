#include "ui/views/screen.h"

#include <limits>

namespace ui {
namespace {
ScreenBuffer screen;
bool repaint = true;
bool draw = false;
constexpr int kEverywhere = std::numeric_limits<int>::max() / 2;
constexpr TRect kNoClip(-kEverywhere, -kEverywhere, kEverywhere, kEverywhere);
TRect clip = kNoClip;
} // namespace

ScreenBuffer& TheScreen() {
    return screen;
}
void RequestRepaint() {
    repaint = true;
}
bool RepaintRequested() {
    return repaint;
}
void ClearRepaintRequest() {
    repaint = false;
}
void RequestDraw() {
    draw = true;
}
bool DrawRequested() {
    return draw;
}
void ClearDrawRequest() {
    draw = false;
}

const TRect& DrawClip() {
    return clip;
}
void SetDrawClip(const TRect& r) {
    clip = r;
}
void ResetDrawClip() {
    clip = kNoClip;
}

} // namespace ui
