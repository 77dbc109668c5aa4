// The screen grid that views draw into, and the flags that ask for drawing:
// a repaint draws the whole view tree; a draw request only the views that
// asked (TView::DrawView) and what lies over them.
#pragma once

#include "ui/core/geometry.h"
#include "ui/core/screen_buffer.h"

namespace ui {

ScreenBuffer& TheScreen();
void RequestRepaint();
bool RepaintRequested();
void ClearRepaintRequest();
void RequestDraw();
bool DrawRequested();
void ClearDrawRequest();

// The part of the screen that drawing may change, in screen coordinates;
// the whole screen unless only part of the tree is drawn again.
const TRect& DrawClip();
void SetDrawClip(const TRect& clip);
void ResetDrawClip();

} // namespace ui
