#pragma once

#include <QList>
#include <QString>

class Connection;

// A shipping type of the "Sepet" page's choice `sevkiyat_turu`.
struct ShippingType
{
    QString kod;
    QString sevkiyat_aciklamasi; // the caption
};

// The shipping types of tb_kart_sevkiyat_turleri in their order (`siralama`).
QList<ShippingType> read_shipping_types(Connection& connection);
