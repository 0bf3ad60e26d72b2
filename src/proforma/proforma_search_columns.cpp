/*
 * Describes the seven columns of the proforma search grid for the shared result table model, with
 * converters for the card number and for the date.
 */
#include "proforma_search_columns.h"

#include "data/result_set.h"

#include <QDate>

QList<ResultTableColumn> proforma_search_columns()
{
    const auto number
        = [](const ResultSet& result, int row, int field) { return QVariant(result.integer(row, field)); };
    const auto date = [](const ResultSet& result, int row, int field) {
        // Only the first ten characters are parsed as an ISO date, so a value with a time part
        // still converts. A value that doesn't parse shows as empty.
        const QDate d = QDate::fromString(result.text(row, field).left(10), Qt::ISODate);
        return QVariant(d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    };
    return {
        { QStringLiteral("artis"), QStringLiteral("Kart No"), number, Qt::AlignRight | Qt::AlignVCenter },
        { QStringLiteral("cari_kodu"), QStringLiteral("Kodu") },
        { QStringLiteral("musteri_unvani"), QStringLiteral("Ünvanı") },
        { QStringLiteral("plaka_no"), QStringLiteral("Plaka") },
        { QStringLiteral("tarih"), QStringLiteral("Fatura Tarihi"), date },
        { QStringLiteral("vergi_dairesi"), QStringLiteral("Vergi Dairesi") },
        { QStringLiteral("vergi_no"), QStringLiteral("Vergi No") },
    };
}
