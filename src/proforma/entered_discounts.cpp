/*
 * Gives every caller the same EnteredDiscounts, zeroed when first created.
 */
#include "entered_discounts.h"

EnteredDiscounts& entered_discounts()
{
    static EnteredDiscounts discounts;
    return discounts;
}
