/*
 * Declares the Help window: handlers for clicks on its link labels and its button, and pointers to
 * the labels, links and button it shows.
 */
#pragma once

#include "InfoWindow.h"

class GradientButton;
class LinkLabel;
class QLabel;

// The Help window: instructions, title, picture and links.
class TfmHelp : public InfoWindow {
    Q_OBJECT
public:
    explicit TfmHelp(QWidget* parent = nullptr);

    void Image2Click();
    void Label4Click();
    void Label7Click();
    void JvNavPanelButton4Click();

    LinkLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    LinkLabel* Label4;
    LinkLabel* Label7;
    GradientButton* JvNavPanelButton4;
};
