#pragma once

#include <QLineEdit>

#include <optional>

// The dialogs' number field (format "0"): large bold digits, right-aligned. What is typed or
// pasted stays text until it is read; value() is nothing when that text is no number.
class QuantityField final : public QLineEdit
{
    Q_OBJECT

public:
    QuantityField(int pixelSize, QWidget* parent = nullptr);

    std::optional<double> value() const;
    // Shows a number with the format "0".
    void setValue(double value);
};
