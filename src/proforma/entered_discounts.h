#pragma once

#include <array>

// The four discounts the proforma quantity dialog leaves beside `entered_quantity` (which
// lives in the session record): percentages applied in turn.
struct EnteredDiscounts
{
    std::array<double, 4> isk { 0, 0, 0, 0 };

    void clear() { isk = { 0, 0, 0, 0 }; }
};

// The one shared set (`entered_discounts` of the main window).
EnteredDiscounts& entered_discounts();
