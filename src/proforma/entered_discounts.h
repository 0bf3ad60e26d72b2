#pragma once

#include <array>

// The four discounts of a proforma line as the quantity dialog takes them: percentages
// applied in turn.
struct EnteredDiscounts
{
    std::array<double, 4> isk { 0, 0, 0, 0 };

    void clear() { isk = { 0, 0, 0, 0 }; }
    bool operator==(const EnteredDiscounts&) const = default;
};

// What the proforma quantity dialog hands back: the quantity (never 0) and the discounts.
struct QuantityEntry
{
    double quantity = 0;
    EnteredDiscounts discounts;

    bool operator==(const QuantityEntry&) const = default;
};
