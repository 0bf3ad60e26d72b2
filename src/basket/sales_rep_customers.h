#pragma once

#include "common/page_context.h"

class Basket;
class QWidget;
class Tplasiyer_sepeti;

// The sales representative's customer choice. Both do nothing in a customer's session.

// `a_bayi_secimiExecute` (Ctrl+1, "Bayi Seçimi", and at the main window's creation): the dealer
// list, when the representative may see it ("Cari Listenizi Görmeniz Engellenmiş. Sistem
// Yöneticinizle Görüşünüz !" otherwise). True when another customer was opened there: the
// caller (the main window) then starts afresh for that customer. `basket` is the caller's, which
// starts empty for another customer.
bool a_bayi_secimiExecute(PageContext page, Basket& basket, QWidget* parent = nullptr);

// `a_plasiyer_sepetiExecute` (Ctrl+M): the customers whose basket the representative fills,
// in a window that does not wait. The window, for the caller to follow the customer it opens
// (Tplasiyer_sepeti::customerOpened); null in a customer's session. `basket` as above.
Tplasiyer_sepeti* a_plasiyer_sepetiExecute(PageContext page, Basket& basket, QWidget* parent = nullptr);
