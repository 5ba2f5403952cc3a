#pragma once

#include "windows/InfoWindow.h"

class GradientButton;
class LinkLabel;
class QLabel;

// The About window: title, pictures and links. Made only when asked for,
// and never shown: the main window's button for it stays hidden.
class TfmAbout : public InfoWindow {
    Q_OBJECT
public:
    // The owner is the main window, over which the window is shown.
    explicit TfmAbout(QWidget* owner = nullptr);

    void Image1Click();
    void Image2Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void JvNavPanelButton4Click();

    LinkLabel* Image1 = nullptr;
    LinkLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    LinkLabel* Label4 = nullptr;
    LinkLabel* Label5 = nullptr;
    LinkLabel* Label6 = nullptr;
    LinkLabel* Label7 = nullptr;
    GradientButton* JvNavPanelButton4 = nullptr;
};
