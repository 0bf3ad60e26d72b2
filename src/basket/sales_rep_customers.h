#pragma once

#include "common/page_context.h"

#include <QtGlobal>
#include <optional>

class QWidget;
class Tplasiyer_sepeti;

// The sales representative's customer choice. Both do nothing in a customer's session. Neither
// opens the customer: the caller (the main window) opens the one chosen for its session.

// `a_bayi_secimiExecute` (Ctrl+1, "Bayi Seçimi", and at the main window's creation): the dealer
// list, when the representative may see it ("Cari Listenizi Görmeniz Engellenmiş. Sistem
// Yöneticinizle Görüşünüz !" otherwise). The customer chosen there (its `artis`), the open one
// included; none when nothing was chosen.
std::optional<qint64> a_bayi_secimiExecute(PageContext page, QWidget* parent = nullptr);

// `a_plasiyer_sepetiExecute` (Ctrl+M): the customers whose basket the representative fills,
// in a window that does not wait. The window, for the caller to follow the customer taken up
// there (Tplasiyer_sepeti::customerChosen); null in a customer's session.
Tplasiyer_sepeti* a_plasiyer_sepetiExecute(PageContext page, QWidget* parent = nullptr);
