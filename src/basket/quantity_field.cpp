/*
 * A line edit that shows quantities in large, bold, right-aligned digits and reads them back
 * through the shared quantity parser.
 */
#include "quantity_field.h"

#include "basket/basket_entry.h"
#include "catalogue/catalogue_columns.h"

QuantityField::QuantityField(int pixelSize, QWidget* parent)
    : QLineEdit(parent)
{
    QFont big = font();
    big.setPixelSize(pixelSize);
    big.setBold(true);
    setFont(big);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(20);
}

std::optional<double> QuantityField::value() const
{
    return parse_quantity_text(text());
}

void QuantityField::setValue(double value)
{
    setText(NumberPattern(u"0.####").format(value));
    // Selecting all lets the next keystroke replace the shown number.
    selectAll();
}
