#pragma once

#include <functional>
#include <memory>
#include <utility>

// Where a window that another one opens is found: a window already built (a test hands over
// the one it drives), a window built on the first use of the slot (the program's windows,
// so that the start builds none but the main window), or nothing. Copies of a slot share its
// window: whichever copy is used first builds it, once.
//
//     LazyWindow<FindDialog> find;             // empty: get() is nullptr
//     find = &dialog;                          // a window already built
//     find = LazyWindow<FindDialog>([&] { return new-or-owned window; });
//     FindDialog *d = find;                    // built here on the first use
//
// The builder returns a window that someone else owns (ProgramWindows keeps the program's)
// and outlives every copy of the slot.
template <class Window>
class LazyWindow {
public:
    LazyWindow() = default;
    LazyWindow(Window *built) : m_lazy(std::make_shared<Lazy>()) { m_lazy->window = built; }
    explicit LazyWindow(std::function<Window *()> build) : m_lazy(std::make_shared<Lazy>())
    {
        m_lazy->build = std::move(build);
    }

    // The window, built now when this is the slot's first use; nullptr for an empty slot.
    Window *get() const
    {
        if (!m_lazy)
            return nullptr;
        if (!m_lazy->window && m_lazy->build)
            m_lazy->window = std::exchange(m_lazy->build, nullptr)();
        return m_lazy->window;
    }
    operator Window *() const { return get(); }
    Window *operator->() const { return get(); }
    // The window if it has been built already; never builds it.
    Window *ifBuilt() const { return m_lazy ? m_lazy->window : nullptr; }

private:
    struct Lazy {
        Window *window = nullptr;
        std::function<Window *()> build;
    };
    std::shared_ptr<Lazy> m_lazy;
};
