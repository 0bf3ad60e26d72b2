/*
 * Builds a two-column grid of caption and value labels under a category heading, one row for each
 * entry of kRows, and keeps the last BasketTotals it was given. Each RowDef ties a row name to a
 * BasketTotals member through a pointer to member. Construction, setTotals and value all walk this
 * same table, and the name is the key for finding labels. setTotals formats each member and writes
 * it into the value label found by that name.
 */
#include "subtotal_grid.h"

#include "catalogue/catalogue_columns.h"

#include <QGridLayout>
#include <QLabel>

namespace {

struct RowDef
{
    const char* name;
    const char* caption;
    // The BasketTotals member the row shows; m_totals.*value reads it.
    Currency BasketTotals::*value;
};

// The order here is the order on screen, from top to bottom below the category row.
const RowDef kRows[] = {
    { "tutari", "Tutar(Kdvsiz)", &BasketTotals::tutari },
    { "iskonto", "İskonto", &BasketTotals::iskonto },
    { "ara_toplam", "Ara Toplam", &BasketTotals::ara_toplam },
    { "kdv_toplam", "Kdv Toplam", &BasketTotals::kdv_toplam },
    { "yekun", "Yekün", &BasketTotals::yekun },
};

} // namespace

SubtotalGrid::SubtotalGrid(QWidget* parent)
    : QFrame(parent)
{
    // The style sheet's QFrame selector matches this object name.
    setObjectName(QStringLiteral("cxVerticalGrid19"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral(
        "QFrame#cxVerticalGrid19 { background: white; border: 1px solid rgb(160,160,160); }"
        "QLabel[role=\"category\"] { background: rgb(0,64,128); color: white; font-weight: bold; padding: "
        "2px 4px; }"
        "QLabel[role=\"caption\"] { background: rgb(236,240,246); border-bottom: 1px solid rgb(210,214,220); "
        "padding: 2px 4px; }"
        "QLabel[role=\"value\"] { border-bottom: 1px solid rgb(210,214,220); padding: 2px 4px; }"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* category = new QLabel(QStringLiteral("Alt Toplamlar"), this);
    category->setObjectName(QStringLiteral("Alt_Toplamlar"));
    // The role property picks which style sheet rule the label gets.
    category->setProperty("role", QStringLiteral("category"));
    // The category label spans both columns of row 0.
    layout->addWidget(category, 0, 0, 1, 2);
    int r = 1;
    for (const RowDef& decl : kRows) {
        const QString name = QString::fromLatin1(decl.name);
        auto* caption = new QLabel(QString::fromUtf8(decl.caption), this);
        caption->setProperty("role", QStringLiteral("caption"));
        auto* value = new QLabel(this);
        // Value labels carry the row's name so they can be found by name; caption labels are not
        // named.
        value->setObjectName(name);
        value->setProperty("role", QStringLiteral("value"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        layout->addWidget(caption, r, 0);
        layout->addWidget(value, r, 1);
        m_captions.insert(name, caption);
        m_values.insert(name, value);
        ++r;
    }
    // An empty stretching row below the last value keeps the rows packed at the top.
    layout->setRowStretch(r, 1);
    // Starts with default totals, so every value label shows formatted text from the start.
    setTotals(BasketTotals());
}

void SubtotalGrid::setTotals(const BasketTotals& totals)
{
    m_totals = totals;
    const NumberPattern pattern(kPatternPlain);
    for (const RowDef& decl : kRows)
        m_values.value(QString::fromLatin1(decl.name))
            ->setText(pattern.format((m_totals.*decl.value).toDouble()));
}

Currency SubtotalGrid::value(const QString& row) const
{
    for (const RowDef& decl : kRows)
        if (row == QLatin1String(decl.name))
            return m_totals.*decl.value;
    // An unknown row name gives a default Currency.
    return Currency();
}

QString SubtotalGrid::shownText(const QString& row) const
{
    // An unknown row name gives an empty string.
    const QLabel* label = m_values.value(row);
    return label ? label->text() : QString();
}

QString SubtotalGrid::caption(const QString& row) const
{
    const QLabel* label = m_captions.value(row);
    return label ? label->text() : QString();
}
