#pragma once

#include <QLabel>
#include <QTimer>

// A short text in a tooltip's look under a control, which goes by itself
// after a few seconds. A window of its own, like a tooltip, so that the
// control's window keeps every pixel.
class PassingTip : public QLabel {
    Q_OBJECT
public:
    static constexpr int kShownForMs = 5000;

    explicit PassingTip(QWidget* anchor);

    // Shows the text under the anchor's left edge, for kShownForMs afresh.
    void showBelow(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* anchor_;
    QTimer goes_;
};
