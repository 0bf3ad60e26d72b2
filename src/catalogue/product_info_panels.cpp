/*
 * Builds a group box holding a two-row table: captions in row 0 and values in row 1, with one
 * column per entry of info_panel_rows(). Each number is kept twice, in m_values by column index
 * and as formatted text in the value cell, while currency rows keep their text in m_currency
 * instead. reset, fill and the lookups by row name all walk info_panel_rows() in the same order,
 * so a column index always matches a definition index. The constructor resets the values and sets
 * the height to 0, so a new panel starts shut.
 */
#include "product_info_panels.h"

#include "catalogue/catalogue_result_model.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kCaptionText(0, 64, 128);
const QColor kHighlightedCaption(255, 255, 128);

// One pattern shared by every panel, built on first use; setRow formats each number with it.
const NumberPattern& panelPattern()
{
    static const NumberPattern pattern { kPatternPlain };
    return pattern;
}

} // namespace

ProductInfoPanel::ProductInfoPanel(ResultGrid grid, QWidget* parent)
    : QGroupBox(info_panel_title(), parent)
    , m_grid(grid)
{
    setObjectName(info_panel_name(grid));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    // Two table rows (captions, values) and one column per definition, so the panel's "rows" are
    // the table's columns.
    m_rows = new QTableWidget(2, static_cast<int>(info_panel_rows().size()), this);
    m_rows->setObjectName(grid == ResultGrid::Catalogue ? QStringLiteral("cxVerticalGrid3")
                                                        : QStringLiteral("cxVerticalGrid4"));
    QFont compact = m_rows->font();
    compact.setPixelSize(11);
    m_rows->setFont(compact);
    m_rows->horizontalHeader()->hide();
    m_rows->verticalHeader()->hide();
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setFocusPolicy(Qt::NoFocus);
    m_rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The row height follows the 11-pixel font set above, plus 4 pixels.
    m_rows->verticalHeader()->setDefaultSectionSize(m_rows->fontMetrics().height() + 4);
    QFont bold = m_rows->font();
    bold.setBold(true);
    const auto& defs = info_panel_rows();
    for (qsizetype i = 0; i < defs.size(); ++i) {
        auto* caption = new QTableWidgetItem(defs.at(i).caption);
        // UserRole holds the definition's name for this grid, so the same definition carries a
        // different name on each grid.
        caption->setData(Qt::UserRole, defs.at(i).name(grid));
        caption->setBackground(defs.at(i).highlighted ? kHighlightedCaption : QColor(Qt::white));
        caption->setForeground(kCaptionText);
        caption->setFont(bold);
        m_rows->setItem(0, static_cast<int>(i), caption);
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_rows->setItem(1, static_cast<int>(i), value);
    }
    layout->addWidget(m_rows);
    // One slot per column, sized before reset so that setRow's writes by index have somewhere to
    // go.
    m_values.fill(0, defs.size());
    // reset reads the value items made in the loop above; before the loop, item(1, i) would be
    // null.
    reset();
    setPanelHeight(0);
}

QStringList ProductInfoPanel::rowNames() const
{
    QStringList names;
    for (const InfoPanelRowDef& r : info_panel_rows())
        names << r.name(m_grid);
    return names;
}

int ProductInfoPanel::rowIndex(const QString& rowName) const
{
    const auto& defs = info_panel_rows();
    for (qsizetype i = 0; i < defs.size(); ++i)
        if (defs.at(i).name(m_grid) == rowName)
            return static_cast<int>(i);
    return -1;
}

void ProductInfoPanel::setRow(int index, double number)
{
    // The index is not checked; it must come from rowIndex or a loop over the definitions.
    m_values[index] = number;
    m_rows->item(1, index)->setText(panelPattern().format(number));
}

void ProductInfoPanel::reset()
{
    const auto& defs = info_panel_rows();
    for (qsizetype i = 0; i < defs.size(); ++i) {
        // For a currency row only the text and m_currency are cleared; its slot in m_values keeps
        // the 0 set by the constructor's fill.
        if (defs.at(i).currency) {
            m_currency.clear();
            m_rows->item(1, static_cast<int>(i))->setText(QString());
        } else {
            setRow(static_cast<int>(i), 0);
        }
    }
}

void ProductInfoPanel::fill(const CatalogueResultModel& dataset, int row)
{
    const auto& defs = info_panel_rows();
    for (qsizetype i = 0; i < defs.size(); ++i) {
        const InfoPanelRowDef& def = defs.at(i);
        if (def.field.isEmpty())
            continue; // no column: the row keeps its reset value
        if (def.currency) {
            // Every currency row writes the same m_currency, so with several such rows the last
            // one read wins.
            m_currency = dataset.text(row, def.field);
            m_rows->item(1, static_cast<int>(i))->setText(m_currency);
        } else {
            setRow(static_cast<int>(i), dataset.number(row, def.field));
        }
    }
}

double ProductInfoPanel::value(const QString& rowName) const
{
    const int i = rowIndex(rowName);
    // An unknown name (index -1) gives 0, the same as a row whose value is zero.
    return i < 0 ? 0 : m_values.at(i);
}

QString ProductInfoPanel::displayText(const QString& rowName) const
{
    const int i = rowIndex(rowName);
    return i < 0 ? QString() : m_rows->item(1, i)->text();
}

void ProductInfoPanel::setPanelHeight(int height)
{
    m_height = height;
    // setFixedHeight pins both the minimum and maximum height, so the layout cannot grow the box;
    // 0 collapses it.
    setFixedHeight(height);
}
