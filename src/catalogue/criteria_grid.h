#pragma once

#include "catalogue/catalogue_criteria.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QStringListModel;
class QToolButton;

// The criteria grid `bilgiler` of the "Arama" page: nine rows, each a caption and an editor,
// one band like a vertical property grid. Rows 3 to 8 carry an ellipsis button that opens a
// picker; rows 6 to 8 are read-only (only Delete, a picker choice and clearing change them).
//
// Typed characters pass the typed-character filter (the double quote, "%" and the apostrophe
// are swallowed, the Turkish letters become their plain forms); rows shown in upper case turn
// what they hold into upper case. Pasted text is not filtered: the statement builders quote
// every value. Enter asks for the search, Delete on rows 3 to 8 clears the row and the rows
// that depend on it.
class CriteriaGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit CriteriaGrid(QWidget* parent = nullptr);

    // The nine rows (the tick boxes of the result are false).
    CatalogueCriteria rows() const;
    // Sets the nine rows from `criteria` (the tick boxes are not the grid's). A programmatic
    // change: no rowEdited.
    void setRows(const CatalogueCriteria& criteria);
    QString value(CriteriaRow row) const;
    void setValue(CriteriaRow row, const QString& value);

    QLineEdit* editor(CriteriaRow row) const;
    QLabel* caption(CriteriaRow row) const;
    // The ellipsis button of rows 3 to 8; null for rows 0 to 2.
    QToolButton* ellipsisButton(CriteriaRow row) const;

    // The row that has (or last had) the keyboard focus in the grid.
    CriteriaRow focusedRow() const { return m_focusedRow; }
    // Focuses the row's editor; with `openEditor` its whole text is selected for typing over.
    void focusRow(CriteriaRow row, bool openEditor = false);

    // The completion lists of the rows that complete typed text: `tdrk`, `arac_model`,
    // `ana_urun_grubu`, `alt_urun_grubu1` and `alt_urun_grubu2` (empty for the others).
    QStringList completionList(CriteriaRow row) const;
    void setCompletionList(CriteriaRow row, const QStringList& items);
    void emptyCompletionLists(const CompletionListsToEmpty& lists);

    // Width of the caption column (the row header).
    void setRowHeaderWidth(int width);
    int rowHeaderWidth() const { return m_rowHeaderWidth; }

    // Key handlers of the grid (run from its editors' event filter). Each returns true when the
    // key was consumed.
    bool bilgilerKeyPress(QLineEdit* editor, QKeyEvent* event);
    bool bilgilerKeyDown(QKeyEvent* event);

signals:
    // The user changed the text of a row (typing, pasting, Delete on rows 0 to 2).
    void rowEdited(CriteriaRow row);
    // Enter in the grid: run the search.
    void searchRequested();
    // The ellipsis button of a row was pressed.
    void ellipsisClicked(CriteriaRow row, QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QLabel* caption = nullptr;
        QLineEdit* editor = nullptr;
        QToolButton* button = nullptr;
        QStringListModel* completions = nullptr;
    };

    int rowOf(const QObject* editor) const;

    std::array<Row, kCriteriaRowCount> m_rows;
    CriteriaRow m_focusedRow = CriteriaRow::stok_kodu;
    int m_rowHeaderWidth = 109;
    bool m_replaying = false;
};
