#include "ui/views/view_ptr.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/views/group.h"

namespace {

using ui::TGroup;
using ui::TRect;
using ui::TView;
using ui::TViewPtr;

TEST(ViewPtr, TurnsNullWhenTheViewIsDestroyedAnyWay) {
    auto group = std::make_unique<TGroup>(TRect(0, 0, 10, 10));
    TView* first = group->Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
    TView* second = group->Insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
    TViewPtr<TView> a, b, c;
    a = first;
    b = first; // two watches on one view
    c = second;
    group->Remove(first).reset(); // taken out and freed
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(c.Get(), second);
    group.reset(); // the owner torn down with its subviews
    EXPECT_FALSE(c);
}

TEST(ViewPtr, ReassignedOrGoneFirstItNoLongerWatches) {
    auto view = std::make_unique<TView>(TRect(0, 0, 1, 1));
    auto other = std::make_unique<TView>(TRect(0, 0, 1, 1));
    TViewPtr<TView> kept;
    {
        TViewPtr<TView> shortLived;
        shortLived = view.get();
        kept = view.get();
    } // the watch goes before the view: the view forgets it
    kept = other.get();
    view.reset();
    EXPECT_EQ(kept.Get(), other.get());
    kept = nullptr;
    other.reset();
    EXPECT_FALSE(kept);
}

} // namespace
