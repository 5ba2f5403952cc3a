#pragma once

#include <QString>
#include <QWidget>

// A plain panel whose labels stand in one row, each docked to the left after
// the one before it (in the order they were made), as wide as its text and
// as high as the panel, so that a wider text pushes the labels to its right
// along. Screen readers read the row as one text, the labels' texts joined
// from left to right, and not the labels one by one.
class LabelRow : public QWidget {
    Q_OBJECT
public:
    explicit LabelRow(QWidget* parent = nullptr);

    // Lays the labels out again after their texts changed, and tells screen
    // readers the row's new text.
    void arrange();
    // The labels' texts, left to right.
    QString text() const;
};
