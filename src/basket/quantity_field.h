#pragma once

#include <QLineEdit>
#include <optional>

// The dialogs' number field: large bold digits, right-aligned. What is typed or pasted stays
// text until it is read; value() is nothing when that text is no number.
class QuantityField final : public QLineEdit
{
    Q_OBJECT

public:
    QuantityField(int pixelSize, QWidget* parent = nullptr);

    std::optional<double> value() const;
    // Shows a number as it is: a whole number without decimals ("3"), a fraction with its
    // decimals ("2,5", "0,4"; up to four), so that confirming it unchanged keeps it.
    void setValue(double value);
};
