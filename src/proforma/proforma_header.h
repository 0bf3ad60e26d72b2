#pragma once

#include <QDate>
#include <QString>

// The rows of the header grid `ust_bilgi` and the note row "Not" of the footer grid: what a
// stored proforma's header holds besides its totals.
struct ProformaHeader
{
    qint64 kart_no = -1; // "Kart No": the stored proforma's number; -1 means none
    QDate fatura_tarihi; // "Fatura Tarihi": invalid when empty
    QString musteri_kodu; // "Firma Kodu", 50
    QString unvani; // "Ünvanı", 255
    QString vergi_dairesi; // "Vergi Dairesi", 50
    QString vergi_no; // "Vergi No", 30
    QString adres; // "Adres", 255
    QString plaka; // "Plaka", 50
    QString fatura_notu; // "Not", 300

    bool operator==(const ProformaHeader&) const = default;
};
