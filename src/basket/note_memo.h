#pragma once

#include <QPlainTextEdit>

// The order note memo `cxRichEdit1`, an upper-case field. Typed characters pass its key
// filter: the double quote, "%" and the apostrophe are dropped; "ı" and "İ" become "I", "Ç"/"ç"
// "C", "Ö"/"ö" "O", "Ş"/"ş" "S", "Ğ"/"ğ" "G", "Ü"/"ü" "U"; letters are written in upper case;
// everything else as typed. Pasted text is written in upper case as it stands.
class NoteMemo final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit NoteMemo(QWidget* parent = nullptr);

    // The character the key filter makes of a typed one; a null QChar when it is dropped.
    static QChar filteredCharacter(QChar typed);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
