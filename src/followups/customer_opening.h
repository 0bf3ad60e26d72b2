#pragma once

#include <QString>
#include <optional>

class Connection;

// What the program asks of a customer when the main window opens.

// The customer's opening message (musteriye_acilis_mesaji); nothing when there is none.
std::optional<QString> read_opening_message(Connection& connection, const QString& cariKodu);

// Whether the customer has yet to fill in the details form (no row in tb_kart_cari_bilgiler).
bool customer_details_missing(Connection& connection, const QString& cariKodu);
