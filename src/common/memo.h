#pragma once

#include <QPlainTextEdit>
#include <QStringList>

// The read-only text body of the small dialogs: centred text, vertical scroll bar always
// shown, no caret. Works on lines like a list: addLine() appends one (a text with line breaks
// becomes several lines).
class Memo final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit Memo(QWidget* parent = nullptr);

    void addLine(const QString& line);
    QStringList lines() const;
    void clearLines();

private:
    bool m_empty = true;
};
