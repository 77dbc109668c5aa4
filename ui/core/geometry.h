// Points and rectangles in character cells. A rectangle's right and bottom
// edges are exclusive.
#pragma once

#include <algorithm>

namespace ui {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(TPoint, TPoint) = default;
    friend TPoint operator+(TPoint a, TPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend TPoint operator-(TPoint a, TPoint b) { return {a.x - b.x, a.y - b.y}; }
    TPoint& operator+=(TPoint o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    TPoint& operator-=(TPoint o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
};

struct TRect {
    TPoint a; // left, top
    TPoint b; // right, bottom (exclusive)

    constexpr TRect() = default;
    constexpr TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    constexpr TRect(TPoint p1, TPoint p2) : a(p1), b(p2) {}

    friend bool operator==(const TRect&, const TRect&) = default;

    int Width() const { return b.x - a.x; }
    int Height() const { return b.y - a.y; }
    TPoint Size() const { return b - a; }

    TRect& Move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    TRect& Grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    TRect& Intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
    bool Contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
    bool Empty() const { return a.x >= b.x || a.y >= b.y; }
};

} // namespace ui
