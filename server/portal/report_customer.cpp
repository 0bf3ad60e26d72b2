/*
 * Looks up a customer through KeyQueries by package id, row id or code and turns the first row
 * found into a ReportCustomer, copying it field by field from the named columns. Each lookup
 * yields no customer when its query returns no rows.
 */
#include "report_customer.h"

#include "key_queries.h"

namespace {

std::optional<ReportCustomer> first_customer(const PortalRows& rows)
{
    // No row means no customer; any rows after the first are ignored.
    if (rows.isEmpty())
        return std::nullopt;
    const PortalRow q = rows.first();
    ReportCustomer c;
    c.artis = q.integer(QStringLiteral("artis"));
    c.cariKodu = q.text(QStringLiteral("cari_kodu"));
    c.unvani = q.text(QStringLiteral("unvani"));
    c.paketCariId = q.integer(QStringLiteral("paket_cari_id"));
    c.ozelKod5 = q.text(QStringLiteral("ozel_kod5"));
    c.musteriGrupKodu1 = q.text(QStringLiteral("musteri_grup_kodu1"));
    c.ulkeKodu = q.text(QStringLiteral("ulke_kodu"));
    c.il = q.text(QStringLiteral("il"));
    c.ilce = q.text(QStringLiteral("ilce"));
    c.adres = q.text(QStringLiteral("adres"));
    c.telefon = q.text(QStringLiteral("telefon"));
    c.eposta = q.text(QStringLiteral("eposta"));
    c.aktifPasif = q.text(QStringLiteral("aktif_pasif"));
    c.plasiyermi = q.text(QStringLiteral("plasiyermi"));
    c.disPlasiyerArtis = q.integer(QStringLiteral("dis_plasiyer_artis"));
    c.icPlasiyerArtis = q.integer(QStringLiteral("ic_plasiyer_artis"));
    return c;
}

} // namespace

std::optional<ReportCustomer> ReportCustomer::byPackage(Connection& db, qint64 paketCariId)
{
    // package id 0 is "no package": it names nobody
    if (paketCariId <= 0)
        return std::nullopt;
    return first_customer(KeyQueries::customer_by_package(db, paketCariId));
}

// Unlike the other two lookups, the row id is not checked here; any value goes to the query.
std::optional<ReportCustomer> ReportCustomer::byRow(Connection& db, qint64 artis)
{
    return first_customer(KeyQueries::customer_by_row(db, artis));
}

std::optional<ReportCustomer> ReportCustomer::byCode(Connection& db, const QString& cariKodu)
{
    // A blank or whitespace-only code names nobody, and no query is run.
    if (cariKodu.trimmed().isEmpty())
        return std::nullopt;
    return first_customer(KeyQueries::customer_by_code(db, cariKodu));
}
