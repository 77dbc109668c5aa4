// TViewPtr: a pointer to a view that turns null the moment the view is
// destroyed, however that happens (a handler, its close icon, its owner torn
// down). For whoever keeps a view that it does not own.
#pragma once

#include "ui/views/view.h"

namespace ui {

class TViewWatch {
  public:
    TViewWatch() = default;
    TViewWatch(const TViewWatch&) = delete;
    TViewWatch& operator=(const TViewWatch&) = delete;
    ~TViewWatch() { Watch(nullptr); }

  protected:
    void Watch(TView* view);
    TView* Watched() const { return view_; }

  private:
    friend class TView;
    TView* view_ = nullptr;
    TViewWatch* next_ = nullptr; // the view's other watches
};

template <class T> class TViewPtr : public TViewWatch {
  public:
    TViewPtr() = default;
    TViewPtr& operator=(T* view) {
        Watch(view);
        return *this;
    }
    T* Get() const { return static_cast<T*>(Watched()); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const TViewPtr& p, const T* v) { return p.Get() == v; }
};

} // namespace ui
