#pragma once

class QWidget;

// The sales representative's customer choice. Both do nothing in a customer's session.

// `a_bayi_secimiExecute` (Ctrl+1, "Bayi Seçimi", and at the main window's creation): the dealer
// list, when the representative may see it ("Cari Listenizi Görmeniz Engellenmiş. Sistem
// Yöneticinizle Görüşünüz !" otherwise); when another customer was opened there, the main
// window starts afresh for that customer (reset_for_new_customer).
void a_bayi_secimiExecute(QWidget* parent = nullptr);

// `a_plasiyer_sepetiExecute` (Ctrl+M): the customers whose basket the representative fills,
// in a window that does not wait.
void a_plasiyer_sepetiExecute(QWidget* parent = nullptr);
