#pragma once

#include "windows/InfoWindow.h"

class GradientButton;
class LinkLabel;
class QLabel;

// The Help window: instructions, title, picture and links.
class TfmHelp : public InfoWindow {
    Q_OBJECT
public:
    // The owner is the main window, over which the window is shown.
    explicit TfmHelp(QWidget* owner = nullptr);

    void Image2Click();
    void Label4Click();
    void Label7Click();
    void JvNavPanelButton4Click();

    LinkLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    LinkLabel* Label4 = nullptr;
    LinkLabel* Label7 = nullptr;
    GradientButton* JvNavPanelButton4 = nullptr;
};
