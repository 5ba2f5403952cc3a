#pragma once

#include <QString>
#include <QWidget>

// A line that only screen readers hear. say() makes it a notification that
// appears afresh, which they announce at once, wherever the focus is. This
// toolkit has no announcement of its own, and a changed name or description
// reaches AT-SPI as a reference to the control, not as text, so a screen
// reader has nothing to speak; a notification that appears it speaks. The
// changed name is told too, so that it is read afresh.
// It takes no room and draws nothing.
class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent = nullptr);

    void say(const QString& message);
    // What was said last.
    QString message() const { return message_; }

private:
    QString message_;
};
