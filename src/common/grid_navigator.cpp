/*
 * Builds the navigator bar: one tool button per move from navigator_moves, then, in the full
 * variant, the bookmark, go-to-bookmark and clear-filter buttons, and an info label. Every click
 * is routed to step by the button's object name. The proxy's reset, layout, row and filter signals
 * and the view's current-cell changes all call refresh, which rewrites the info text and enables
 * the bookmark and filter buttons. The bookmark is kept as a source row, so it survives filtering
 * and sorting of the proxy, and a model reset clears it.
 */
#include "grid_navigator.h"

#include "common/failure_funnel.h"
#include "common/filter_values.h"
#include "common/navigator_moves.h"
#include "common/value_filter_proxy.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <vector>

QToolButton* navigator_button(QWidget* parent, const NavigatorMove& move)
{
    auto* button = new QToolButton(parent);
    // The object name is both the key in m_buttons and the name handed to step, so a repeated name
    // would replace the earlier entry in m_buttons.
    button->setObjectName(QString::fromLatin1(move.name));
    button->setText(QString::fromUtf8(move.glyph));
    button->setToolTip(QString::fromUtf8(move.hint));
    button->setAutoRaise(true);
    return button;
}

GridNavigator::GridNavigator(QTableView* table, ValueFilterProxy* proxy, QWidget* parent, Buttons buttons)
    : QWidget(parent)
    , m_table(table)
    , m_proxy(proxy)
{
    setObjectName(QStringLiteral("navigator"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    const NavigatorMove marks[] = {
        { "bookmark", "\xe2\x9a\x91", "İşaretle" },
        { "goto_bookmark", "\xe2\x86\xb7\xe2\x9a\x91", "İşarete Git" },
        { "filter", "\xe2\x9c\x95", "Filtreyi Kaldır" },
    };
    std::vector<NavigatorMove> shown(navigator_moves().begin(), navigator_moves().end());
    if (buttons == Buttons::All)
        shown.insert(shown.end(), std::begin(marks), std::end(marks));
    for (const NavigatorMove& b : shown) {
        QToolButton* button = navigator_button(this, b);
        // The buttons take no focus, so a click leaves the focus and current cell on the table,
        // whose current index the moves read.
        button->setFocusPolicy(Qt::NoFocus);
        // A 6-pixel gap sets the bookmark group apart from the moves.
        if (button->objectName() == QLatin1String("bookmark"))
            row->addSpacing(6);
        row->addWidget(button);
        m_buttons.insert(button->objectName(), button);
        const QString name = button->objectName();
        connect_guarded(button, &QToolButton::clicked, this, [this, name] { step(name); });
    }
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("navigator_info"));
    row->addSpacing(8);
    row->addWidget(m_info);
    row->addStretch(1);

    connect(proxy, &QAbstractItemModel::modelReset, this, [this] {
        // A reset makes stored source rows meaningless, so the bookmark is dropped before the bar
        // is redrawn.
        m_bookmark = -1;
        refresh();
    });
    connect(proxy, &QAbstractItemModel::layoutChanged, this, [this] { refresh(); });
    connect(proxy, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); });
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, [this] { refresh(); });
    connect(proxy, &ValueFilterProxy::filtersChanged, this, [this] { refresh(); });
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refresh(); });
    refresh();
}

QString GridNavigator::infoText() const
{
    const QModelIndex current = m_table->currentIndex();
    return navigator_text(current.isValid() ? current.row() : -1, m_proxy->rowCount());
}

QString GridNavigator::infoTemplate()
{
    return QStringLiteral("Kayıt No : [RecordIndex] - Toplam Kayıt : [RecordCount]");
}

void GridNavigator::refresh()
{
    m_info->setText(infoText());
    // In the Moves variant these buttons do not exist and value returns null, hence the checks.
    if (QToolButton* back = m_buttons.value(QStringLiteral("goto_bookmark")))
        back->setEnabled(m_bookmark >= 0);
    if (QToolButton* filter = m_buttons.value(QStringLiteral("filter")))
        filter->setEnabled(!m_proxy->filters().isEmpty());
}

void GridNavigator::step(const QString& name)
{
    // Filters are cleared before the empty-grid check, so the button still works when the filters
    // hide every row.
    if (name == QLatin1String("filter")) {
        m_proxy->clearFilters();
        return;
    }
    const int rows = m_proxy->rowCount();
    if (rows == 0)
        return;
    const QModelIndex currentIndex = m_table->currentIndex();
    // With no current cell, moves start from row 0.
    const int current = qMax(0, currentIndex.row());
    // The current column, else the home column (never below 0), else column 0.
    const int column
        = currentIndex.isValid() ? currentIndex.column() : (m_homeColumn ? qMax(0, m_homeColumn()) : 0);
    if (name == QLatin1String("bookmark")) {
        // Setting the bookmark does not move the current cell; without one the old bookmark stays.
        if (currentIndex.isValid())
            m_bookmark = m_proxy->mapToSource(currentIndex).row();
        refresh();
        return;
    }
    int target = current;
    if (name == QLatin1String("goto_bookmark")) {
        const QModelIndex marked = m_proxy->mapFromSource(m_proxy->sourceModel()->index(m_bookmark, column));
        if (!marked.isValid())
            return; // filtered out
        target = marked.row();
    } else {
        // A page is the rows that fit the viewport, at least 1: 400 pixels over 20-pixel rows
        // gives 20.
        const int page = qMax(
            1, m_table->viewport()->height() / qMax(1, m_table->verticalHeader()->defaultSectionSize()));
        target = navigator_move_target(name, current, rows, page);
        // A negative target means the move has nowhere to go, and the current cell is left as it
        // is.
        if (target < 0)
            return;
    }
    m_table->setCurrentIndex(m_proxy->index(target, column));
    // The view scrolls so that the new current cell is visible.
    m_table->scrollTo(m_table->currentIndex());
}
