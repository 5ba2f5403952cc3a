#pragma once

#include <QLabel>

// The caption of one signal, drawn over its indicator: plain text, centred at
// the top, on no background of its own. Screen readers see a notification,
// which they announce, with its description, each time it is shown: the
// caption appears only when a calculation has given its signal.
class SignalCaption : public QLabel {
    Q_OBJECT
public:
    SignalCaption(const QString& caption, const QFont& face, QWidget* parent = nullptr);
};
