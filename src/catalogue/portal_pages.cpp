/*
 * Builds portal page addresses from session values. portal_values_from_session copies the fields
 * the addresses need. report_tab_address and page_viewer_address join portal_base with a page path
 * and a query string. PortalEncoder supplies encoded values either one at a time through lookup or
 * several at once through inlineEncode, which runs the select built by inline_encoding_sql. A
 * failed inline encoding makes report_tab_address return nothing, while lookup results are
 * appended as returned.
 */
#include "portal_pages.h"

#include "data/sql_text.h"
#include "session/session_state.h"

PortalValues portal_values_from_session(const SessionState& s)
{
    PortalValues v;
    v.portal_base = s.server_host;
    // server_host becomes portal_base, so every address built here starts with it.
    v.cari_artis = s.cari_artis;
    v.paket_cari_id = s.paket_cari_id;
    v.cari_kodu = s.cari_kodu;
    v.dis_plasiyer_kodu = s.dis_plasiyer_kodu;
    v.plasiyer_giris_kodu = s.plasiyer_giris_kodu;
    v.terminal_no = s.terminal_no;
    v.is_sales_rep = s.is_sales_rep;
    return v;
}

QString inline_encoding_sql(const QList<QPair<QString, QString>>& valuesByAlias)
{
    QStringList terms;
    // Each pair is (value, alias); each becomes one fn_web_cari_kod_sifrele term over the quoted
    // value, named by the alias, and the terms are comma-joined in list order, so an empty list
    // yields just "select ".
    for (const auto& [value, alias] : valuesByAlias)
        terms << QStringLiteral("fn_web_cari_kod_sifrele(%1) %2").arg(sql_quote(value), alias);
    return QStringLiteral("select ") + terms.join(QLatin1Char(','));
}

namespace {

std::optional<QHash<QString, QString>> encodeInline(
    PortalEncoder& encoder, const QList<QPair<QString, QString>>& valuesByAlias)
{
    QStringList aliases;
    // The aliases go in the same order as the terms, so the encoder can key each result column by
    // its alias.
    for (const auto& p : valuesByAlias)
        aliases << p.second;
    return encoder.inlineEncode(inline_encoding_sql(valuesByAlias), aliases);
}

QString number(qint64 n)
{
    // Plain decimal text, which both the encoding select and the query strings use.
    return QString::number(n);
}

} // namespace

std::optional<QString> report_tab_address(ReportTab tab, const PortalValues& v, PortalEncoder& encoder)
{
    const QString& base = v.portal_base;
    switch (tab) {
    case ReportTab::Firsat: {
        // Firsat passes terminal_no as is, while BakiyeTakip uses terminal_or_minus_one().
        const QString terminal = number(v.terminal_no);
        const auto e = encodeInline(encoder,
            { { v.cari_kodu, QStringLiteral("cari_kodu") }, { v.flag(), QStringLiteral("plasiyermi") },
                { v.plasiyer_giris_kodu, QStringLiteral("plasiyer_kodu") },
                { terminal, QStringLiteral("terminal_no") } });
        // A failed inline encoding gives no address at all.
        if (!e)
            return std::nullopt;
        // Each placeholder is filled by alias; an alias missing from the result gives an empty
        // string through QHash::value.
        return base
            + QStringLiteral("/urun_tanitimi.aspx?kod=%1&plasiyermi=%2&plasiyer_kodu=%3&terminal_no=%4")
                  .arg(e->value(QStringLiteral("cari_kodu")), e->value(QStringLiteral("plasiyermi")),
                      e->value(QStringLiteral("plasiyer_kodu")), e->value(QStringLiteral("terminal_no")));
    }
    case ReportTab::OemListe:
        // Single-value tabs use lookup instead of an inline select and have no failure branch.
        return base + QStringLiteral("/oem.aspx?kod=") + encoder.lookup(number(v.cari_artis));
    case ReportTab::SatisFaturalari:
        return base + QStringLiteral("/satis_faturalari.aspx?kod=") + encoder.lookup(number(v.paket_cari_id));
    case ReportTab::BakiyeTakip: {
        const auto e = encodeInline(encoder,
            { { number(v.paket_cari_id), QStringLiteral("cari_id") },
                { v.cari_kodu, QStringLiteral("cari_kodu") }, { v.flag(), QStringLiteral("plasiyermi") },
                { v.plasiyer_giris_kodu, QStringLiteral("plasiyer_kodu") },
                { number(v.terminal_or_minus_one()), QStringLiteral("terminal_no") } });
        if (!e)
            return std::nullopt;
        return base
            + QStringLiteral(
                "/sevkedilemeyen.aspx?cari_kodu=%1&cari_id=%2&plasiyermi=%3&plasiyer_kodu=%4&terminal_no=%5")
                  .arg(e->value(QStringLiteral("cari_kodu")), e->value(QStringLiteral("cari_id")),
                      e->value(QStringLiteral("plasiyermi")), e->value(QStringLiteral("plasiyer_kodu")),
                      e->value(QStringLiteral("terminal_no")));
    }
    case ReportTab::FiyatiDegisenler:
        // This page takes no parameters.
        return base + QStringLiteral("/fiyati_degisenler.aspx");
    case ReportTab::CariHesabim:
    case ReportTab::CekSenet:
    case ReportTab::IadeFaturalari: {
        // The three tabs share one encoded paket_cari_id under the alias sonuc and differ only in
        // the page path.
        const auto e = encodeInline(encoder, { { number(v.paket_cari_id), QStringLiteral("sonuc") } });
        if (!e)
            return std::nullopt;
        const QString page = tab == ReportTab::CariHesabim ? QStringLiteral("/cari.aspx?kod=")
            : tab == ReportTab::CekSenet                   ? QStringLiteral("/cek_senet.aspx?kod=")
                                                           : QStringLiteral("/iade_faturalari.aspx?kod=");
        return base + page + e->value(QStringLiteral("sonuc"));
    }
    }
    // Reached only for a value outside ReportTab.
    return std::nullopt;
}

QString page_viewer_address(const QString& kind, const QString& stockKey, qint64 proformaKey,
    const PortalValues& v, PortalEncoder& encoder)
{
    const QString& base = v.portal_base;
    using namespace page_kinds;
    // the representatives' documents open only with a key made by a representative's login
    if (kind == plasiyer_download)
        return base + QStringLiteral("/plasiyer_download?kod=") + encoder.lookup(v.plasiyer_giris_kodu);
    if (kind == iletisim)
        return base
            + QStringLiteral("/iletisim.aspx?kod=%1&ms=%2")
                  .arg(encoder.lookup(v.dis_plasiyer_kodu), encoder.lookup(v.cari_kodu));
    if (kind == arama_sonuclari)
        return base + QStringLiteral("/arama_gecmisi.aspx?kod=") + encoder.lookup(number(v.paket_cari_id));
    // Only cari_kodu is encoded here; the terminal, plasiyer_giris_kodu and flag() go in as plain
    // text.
    if (kind == haftalik_siparisler)
        return base
            + QStringLiteral("/haftalik_siparisler.aspx?kod=%1&terminal=%2&pls_kod=%3&pls=%4")
                  .arg(encoder.lookup(v.cari_kodu), number(v.terminal_or_minus_one()), v.plasiyer_giris_kodu,
                      v.flag());
    if (kind == onaylanmis_siparisler)
        return base + QStringLiteral("/onaylanmis_siparisler.aspx?kod=")
            + encoder.lookup(number(v.cari_artis));
    if (kind == onay_bekleyen)
        return base + QStringLiteral("/bekleyen_siparisler.aspx?v=") + encoder.lookup(number(v.cari_artis));
    if (kind == gelince_uyar)
        return base + QStringLiteral("/musteri_stok_takibi.aspx?cari_kod=")
            + encoder.lookup(number(v.cari_artis));
    if (kind == doviz_kurlari)
        return base + QStringLiteral("/merkez_bankasi_doviz_kurlari.aspx");
    if (kind == marka_analiz)
        return base + QStringLiteral("/Marka_analiz.aspx?kod=") + encoder.lookup(number(v.paket_cari_id));
    if (kind == iban)
        return base + QStringLiteral("/bankalar.aspx");
    if (kind == sifremi_degistir)
        return base
            + QStringLiteral("/sifremi_degistir.aspx?kod=%1&terminal=%2")
                  .arg(encoder.lookup(v.cari_kodu), encoder.lookup(number(v.terminal_no)));
    // proformaKey is used only by this kind.
    if (kind == proforma)
        return base + QStringLiteral("/proforma.aspx?k=") + encoder.lookup(number(proformaKey));
    if (kind == yeni_urun_listesi)
        return base + QStringLiteral("/guncel.aspx");
    // "Katsayi" (the menu item "Katsayı") shows the customer's coefficients: the parameters page
    if (kind == parametreler || kind == katsayi)
        return base + QStringLiteral("/parametreler.aspx?kod=") + encoder.lookup(number(v.paket_cari_id));
    // The fallback encodes paket_cari_id but appends stockKey without encoding.
    return base
        + QStringLiteral("/Stok_analiz.aspx?cari_kod=%1&stok_kod=%2")
              .arg(encoder.lookup(number(v.paket_cari_id)), stockKey);
}
