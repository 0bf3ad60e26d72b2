#pragma once

#include <QHash>
#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <functional>

class QLabel;
class QPainter;
class QTableView;
class QToolButton;

// The header filters and the navigator of the program's search grids, for a table view over a
// plain model.

// Rows whose shown text equals the chosen value in every filtered column.
class ValueFilterProxy final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ValueFilterProxy(QObject* parent = nullptr);

    const QHash<int, QString>& filters() const { return m_filters; }
    bool isFiltered(int column) const { return m_filters.contains(column); }
    void setColumnFilter(int column, const QString& value);
    void removeColumnFilter(int column);
    void clearFilters();
    // The values a column's filter offers: the distinct texts the column shows in the source,
    // sorted (filter_values).
    QStringList filterValues(int column) const;
    // Where the shown text of a source cell comes from when not from its display data (a large
    // source with a faster way to it).
    void setShownText(std::function<QString(int row, int column)> shownText)
    {
        m_shownText = std::move(shownText);
    }

signals:
    void filtersChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString shownText(int row, int column, const QModelIndex& parent = {}) const;

    QHash<int, QString> m_filters;
    std::function<QString(int row, int column)> m_shownText;
};

// The filter button of a header section: a small triangle at its bottom right, dark while the
// column is filtered.
QRect filter_button_rect(const QRect& section);
void draw_filter_button(QPainter* painter, const QRect& section, bool active);
// What a caption needs beside its text for the button.
constexpr int filter_button_room = 11;

// A header with a filter button in every section. A click on a button opens the column's
// value list under the section ("(Tümü)" and the values; the chosen one filters the proxy).
class FilterButtonHeader final : public QHeaderView
{
    Q_OBJECT

public:
    FilterButtonHeader(ValueFilterProxy* proxy, QWidget* parent);

    // The popup of a column's filter; `choose` stands in for the menu (tests): it gets the
    // offered texts and returns the index of the chosen one, -1 for none.
    void showFilterPopup(int column);
    static void setPopupChooser(std::function<int(const QStringList&)> choose);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sectionSizeFromContents(int logical) const override;

private:
    ValueFilterProxy* m_proxy;
};

// The navigator bar under a grid: first, previous page, previous, next, next page, last; a
// bookmark ("İşaretle" sets it on the focused row, "İşarete Git" returns to it); "Filtreyi
// Kaldır" drops every header filter; the info text "Kayıt No : n - Toplam Kayıt : m".
class GridNavigator final : public QWidget
{
    Q_OBJECT

public:
    // Moves: only the six moving buttons and the info text.
    enum class Buttons
    {
        All,
        Moves
    };
    GridNavigator(
        QTableView* table, ValueFilterProxy* proxy, QWidget* parent, Buttons buttons = Buttons::All);

    // The column a move lands in when no cell is current (the first column by default).
    void setHomeColumn(std::function<int()> homeColumn) { m_homeColumn = std::move(homeColumn); }

    QToolButton* button(const QString& name) const { return m_buttons.value(name); }
    QLabel* info() const { return m_info; }
    QString infoText() const;
    // The source row of the bookmark; -1 when none is set.
    int bookmark() const { return m_bookmark; }
    void refresh();

private:
    void step(const QString& name);

    QTableView* m_table;
    ValueFilterProxy* m_proxy;
    QHash<QString, QToolButton*> m_buttons;
    QLabel* m_info;
    std::function<int()> m_homeColumn;
    int m_bookmark = -1;
};
