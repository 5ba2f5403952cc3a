#pragma once

#include <QWidget>

// The About window: title, pictures and links. Created, never shown.
class TfmAbout : public QWidget {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);

    // Shows the window modally and returns its result when it closes.
    int ShowModal();
};
