#include "ui/views/screen.h"

#include <limits>

namespace ui {
namespace {
ScreenBuffer TheGrid;
bool RepaintWanted = true;
bool DrawWanted = false;
constexpr int kEverywhere = std::numeric_limits<int>::max() / 2;
constexpr TRect kNoClip(-kEverywhere, -kEverywhere, kEverywhere, kEverywhere);
TRect CurrentDrawClip = kNoClip;
} // namespace

ScreenBuffer& TheScreen() {
    return TheGrid;
}
void RequestRepaint() {
    RepaintWanted = true;
}
bool RepaintRequested() {
    return RepaintWanted;
}
void ClearRepaintRequest() {
    RepaintWanted = false;
}
void RequestDraw() {
    DrawWanted = true;
}
bool DrawRequested() {
    return DrawWanted;
}
void ClearDrawRequest() {
    DrawWanted = false;
}

const TRect& DrawClip() {
    return CurrentDrawClip;
}
void SetDrawClip(const TRect& clip) {
    CurrentDrawClip = clip;
}
void ResetDrawClip() {
    CurrentDrawClip = kNoClip;
}

} // namespace ui
