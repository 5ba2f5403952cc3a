#pragma once

#include <QLabel>

class QFont;
class QPixmap;

// A label that stands for an address: the pointer turns into a pointing hand
// over it, and a left click on it (pressed and released over it) emits
// clicked(). It shows either a caption, drawn bold, underlined and blue, or a
// picture drawn unscaled at its top left. It never takes the keyboard focus.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QFont& face, QWidget* parent = nullptr);
    LinkLabel(const QPixmap& picture, QWidget* parent = nullptr);

    // What screen readers hear as the link's description, handed to them
    // only when they ask (see PriceCell::setDescription).
    void setDescription(const QString& description) { description_ = description; }
    const QString& description() const { return description_; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    explicit LinkLabel(QWidget* parent);

    bool pressed_ = false;
    QString description_;
};
