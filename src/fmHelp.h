#pragma once

#include <QWidget>

// The Help window: instructions, title, picture and links.
class TfmHelp : public QWidget {
    Q_OBJECT
public:
    explicit TfmHelp(QWidget* parent = nullptr);

    // Shows the window modally and returns its result when it closes.
    int ShowModal();
};
