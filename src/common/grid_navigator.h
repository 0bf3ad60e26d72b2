#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;
class QToolButton;
class ValueFilterProxy;
struct NavigatorMove;

// A button of a navigator bar (named, with its glyph and hint, flat).
QToolButton* navigator_button(QWidget* parent, const NavigatorMove& move);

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
    // The info text with its fields unfilled: "Kayıt No : [RecordIndex] - Toplam Kayıt : [RecordCount]".
    static QString infoTemplate();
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
