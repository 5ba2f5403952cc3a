#pragma once

#include "InfoWindow.h"

class GradientButton;
class LinkLabel;
class QLabel;

// The About window: title, pictures and links. Created, never shown: the
// main window's button for it stays hidden.
class TfmAbout : public InfoWindow {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);

    void Image1Click();
    void Image2Click();
    void Label4Click();
    void Label5Click();
    void Label6Click();
    void Label7Click();
    void JvNavPanelButton4Click();

    LinkLabel* Image1;
    LinkLabel* Image2;
    QLabel* Label1;
    QLabel* Label3;
    LinkLabel* Label4;
    LinkLabel* Label5;
    LinkLabel* Label6;
    LinkLabel* Label7;
    GradientButton* JvNavPanelButton4;
};
