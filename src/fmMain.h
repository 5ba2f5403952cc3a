#pragma once

#include <QWidget>

#include "Core.h"

// The main window. (Placeholder until its events are wired.)
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};
