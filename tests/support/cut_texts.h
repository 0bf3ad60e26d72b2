#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

// What of a grid does not show whole: each cut text as "text (needs n, has m)"; empty when
// everything fits. Only the columns shown are looked at.

// Header captions, line by line, in the header's font with the style's header margins, plus
// `extra` (a filter button, say).
inline QStringList cut_headers(const QHeaderView* header, int extra = 0)
{
    QStringList cut;
    const QAbstractItemModel* model = header->model();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + extra;
    const QFontMetrics metrics(header->font());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int width = header->sectionSize(c);
        for (const QString& line : model->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n'))) {
            const int needed = metrics.horizontalAdvance(line.trimmed()) + margin;
            if (needed > width)
                cut << QStringLiteral("header %1 (needs %2, has %3)")
                           .arg(line.trimmed())
                           .arg(needed)
                           .arg(width);
        }
    }
    return cut;
}

inline QStringList cut_headers(const QTableView* view, int extra = 0)
{
    return cut_headers(view->horizontalHeader(), extra);
}

// The top-level cells of the given columns (of the given rows; all when none are given), in
// the view's font with the style's text margins; the row `boldRow` in bold (the selected row's
// look in the grids that draw it so).
inline QStringList cut_cells(const QAbstractItemView* view, const QHeaderView* header,
    const QList<int>& columns, int boldRow = -1, const QList<int>& rows = {})
{
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    QFont bold = view->font();
    bold.setBold(true);
    const QFontMetrics plain(view->font());
    const QFontMetrics boldMetrics(bold);
    for (int c : columns) {
        if (header->isSectionHidden(c))
            continue;
        const int width = header->sectionSize(c);
        const QString caption
            = model->headerData(c, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (int r = 0; r < model->rowCount(); ++r) {
            if (!rows.isEmpty() && !rows.contains(r))
                continue;
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            const int needed = (r == boldRow ? boldMetrics : plain).horizontalAdvance(text) + margin;
            if (!text.isEmpty() && needed > width)
                cut << QStringLiteral("%1: %2 (needs %3, has %4)").arg(caption, text).arg(needed).arg(width);
        }
    }
    return cut;
}

inline QStringList cut_cells(
    const QTableView* view, const QList<int>& columns, int boldRow = -1, const QList<int>& rows = {})
{
    return cut_cells(view, view->horizontalHeader(), columns, boldRow, rows);
}

// Fails the test with the cut texts named when there are any.
#define VERIFY_NOTHING_CUT(cutTexts)                                                                         \
    do {                                                                                                     \
        const QStringList cut_texts_found = (cutTexts);                                                      \
        QVERIFY2(cut_texts_found.isEmpty(), qPrintable(cut_texts_found.join(QStringLiteral("; "))));         \
    } while (false)
