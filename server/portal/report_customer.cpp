#include "report_customer.h"

#include "data/query.h"
#include "data/sql_text.h"

namespace {

std::optional<ReportCustomer> first_customer(Connection& db, const QString& condition)
{
    Query q(db);
    q.setSql(
        QStringLiteral(
            "select artis, cari_kodu, unvani, paket_cari_id, ozel_kod5, musteri_grup_kodu1, ulke_kodu, il, "
            "ilce, adres, telefon, eposta, aktif_pasif, plasiyermi, dis_plasiyer_artis, "
            "ic_plasiyer_artis from cari where ")
        + condition + QStringLiteral(" order by artis limit 1"));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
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
    return first_customer(db, QStringLiteral("paket_cari_id = ") + QString::number(paketCariId));
}

std::optional<ReportCustomer> ReportCustomer::byRow(Connection& db, qint64 artis)
{
    return first_customer(db, QStringLiteral("artis = ") + QString::number(artis));
}

std::optional<ReportCustomer> ReportCustomer::byCode(Connection& db, const QString& cariKodu)
{
    if (cariKodu.trimmed().isEmpty())
        return std::nullopt;
    return first_customer(db, QStringLiteral("cari_kodu = ") + sql_quote(cariKodu.trimmed()));
}
