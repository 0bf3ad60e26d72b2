#pragma once

#include "basket/basket_line.h"
#include "common/export_roles.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>

// A column of the basket grid `cxGrid1DBTableView1`, in the order the grid shows them.
struct BasketGridColumn
{
    const char* name; // the grid column's name
    const char* caption; // the header, "\r\n" where it breaks
    BasketField field;
};
const QList<BasketGridColumn>& basket_grid_columns();

// Lines of the basket as text for the clipboard: a line of the grid's captions, then one line
// per given row (in the given order), the grid's columns separated by tabs, each cell as the
// grid shows it and "Gönder" as "E" or "H". A spreadsheet takes it as it is.
class BasketTable;
QString basket_lines_text(const BasketTable& table, const QList<int>& rows);

// The basket table `sepet`: the basket's lines in the order they were appended, with a
// current line (the dataset's cursor, which the grid shows as its focused line). Opened empty;
// closing it (and opening it again) empties it.
//
// As a model, every field is a column (column = the field's position); the grid shows those of
// basket_grid_columns() and hides the others. Money fields read ",0.00;-,0.00", the quantity
// "0"; every cell of a line whose quantity is below 1 answers BelowOneRole (the grid draws it
// red); "gonderilsinmi" is a check box (checked = "E"), the only cell the user can change: a
// user's tick is posted to the line at once and announced with sendMarkToggled. The row header
// reads the line's 1-based position.
//
// While controls are disabled (ControlsDisabled, the grid detached from the table) changes
// are not announced one by one and the grid keeps the rows it knew; when they are enabled
// again the lines appended meanwhile are announced as new rows and the lines changed as
// changed, in one step each (a line removed meanwhile resets the model instead). A grid of a
// thousand lines is so not laid out again for every few lines added.
class BasketTable final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        RawValueRole = ExportValueRole,
        // true on every cell of a line whose quantity is below 1 (drawn red)
        BelowOneRole = Qt::UserRole + 1,
    };

    explicit BasketTable(QObject* parent = nullptr);
    ~BasketTable() override;

    void open();
    // Closes the table; its lines are gone.
    void close();
    bool isOpen() const { return m_open; }
    // Open and with at least one line.
    bool hasLines() const { return m_open && !m_lines.isEmpty(); }

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    const BasketLine& line(int row) const { return m_lines.at(row); }
    const QList<BasketLine>& lines() const { return m_lines; }

    // The current line; -1 when there is none.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(m_lines.isEmpty() ? -1 : 0); }
    void last() { setCurrentRow(lineCount() - 1); }

    // Appends a line, which becomes the current one; returns its row.
    int append(const BasketLine& line);
    // Replaces the line at `row`.
    void post(int row, const BasketLine& line);
    // Deletes the line at `row`: the before-delete handler runs first (a failure there keeps
    // the line), unless `runHandler` is false.
    void remove(int row, bool runHandler = true);
    // `sepetBeforeDelete`: runs before a line leaves the table.
    void setBeforeDelete(std::function<void(const BasketLine&)> handler)
    {
        m_beforeDelete = std::move(handler);
    }

    // The grid detached from the table for the life of the object.
    class ControlsDisabled final
    {
    public:
        explicit ControlsDisabled(BasketTable& table);
        ~ControlsDisabled();
        ControlsDisabled(const ControlsDisabled&) = delete;
        ControlsDisabled& operator=(const ControlsDisabled&) = delete;

    private:
        BasketTable& m_table;
    };
    bool controlsDisabled() const { return m_disabled > 0; }

    // Model
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static int columnOf(BasketField field) { return static_cast<int>(field); }
    // The text a cell shows.
    QString displayText(int row, BasketField field) const;

signals:
    void currentRowChanged(int row);
    // The user ticked or unticked "Gönder" on a line; the line holds the new value.
    void sendMarkToggled(int row);

private:
    void changed(int row);
    void reattach();

    QList<BasketLine> m_lines;
    // the rows the grid has been told of
    int m_shown = 0;
    int m_current = -1;
    bool m_open = false;
    int m_disabled = 0;
    // while disabled: a line was removed; the lines changed among those shown
    bool m_reshaped = false;
    int m_changedFrom = 0;
    int m_changedTo = -1;
    std::function<void(const BasketLine&)> m_beforeDelete;
};
