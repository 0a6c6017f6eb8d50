#pragma once

#include <string>
#include <vector>

#include "platform/services.h"

// The window classes F4 looks for, in this order: the two classes the program has always
// looked for, then the file managers of the usual Linux desktops.
std::vector<std::string> switchTargetClasses();

// Finds a top-level window by its WM_CLASS (the instance or the class name) among the
// windows the window manager lists, and asks the window manager to activate it. Without an
// X11 display (offscreen, Wayland) it does nothing.
class X11WindowSwitcher : public WindowSwitcher {
public:
    bool activateFirst(const std::vector<std::string> &classes) override;
};
