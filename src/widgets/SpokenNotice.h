#pragma once

#include <QString>
#include <QWidget>

// A line that only screen readers hear. say() makes it a notification that
// appears afresh, which they announce at once, wherever the focus is: the
// one announcement a screen reader speaks from every version of the toolkit.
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
