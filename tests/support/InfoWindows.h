#pragma once

// The two information windows, named for the tables of their tests.

#include <memory>
#include <string>

#include "windows/InfoWindow.h"
#include "windows/fmAbout.h"
#include "windows/fmHelp.h"

namespace testing_support {

enum class Window { Help, About };

inline std::string WindowName(Window which)
{
    return which == Window::Help ? "Help" : "About";
}

inline std::unique_ptr<InfoWindow> MakeWindow(Window which, QWidget* owner = nullptr)
{
    if (which == Window::Help)
        return std::make_unique<TfmHelp>(owner);
    return std::make_unique<TfmAbout>(owner);
}

}  // namespace testing_support
