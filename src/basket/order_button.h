#pragma once

class BasketPage;
class OrderSubmission;

// Connects the "Sepet" page's "Gönder" (`a_gonder`, button `cxButton7`) to an order submission
// on the page's basket, shipping choices, note and grid, with the program's dialogs, and
// enables it. The submission lives as long as the page; returns it.
OrderSubmission* attach_order_submission(BasketPage& page);
// The submission attached to the page; null when none is.
OrderSubmission* attached_order_submission(const BasketPage& page);
