#pragma once

#include <QWidget>

class QGridLayout;
class QLineEdit;

// The filter grid `bilgiler` of the search dialogs (dealer list, stock search): one row per
// field, a caption and a one-line field whose text is held in upper case whatever way it came
// in (typed, pasted or set).
class FilterFields final : public QWidget
{
    Q_OBJECT

public:
    explicit FilterFields(QWidget* parent);

    // Adds a row. The field gets the object name and the length limit, and the key filter
    // `keyFilter` (the dialog, whose eventFilter handles Enter and the arrow keys).
    QLineEdit* addField(const QString& name, const QString& caption, int maxLength, QObject* keyFilter);

private:
    QGridLayout* m_rows;
    int m_count = 0;
};
