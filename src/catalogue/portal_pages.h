#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

struct SessionState;

// The addresses of the portal's report pages: the main window's report tabs and the pages of
// the page viewer. Identity values never travel plain: they are passed through the server
// function fn_web_cari_kod_sifrele, in one of two forms:
// - inline: one statement "select fn_web_cari_kod_sifrele("{value}") {alias},..." whose
//   answer gives every value; no row means the page is not loaded (the placeholder stays);
// - lookup: web_customer_code per value; no row gives the empty text and the page loads.

// The session values the addresses are made of.
struct PortalValues
{
    QString portal_base; // server_host
    qint64 cari_artis = 0;
    qint64 paket_cari_id = 0;
    QString cari_kodu;
    QString dis_plasiyer_kodu;
    QString plasiyer_giris_kodu;
    int terminal_no = 999;
    bool is_sales_rep = false;

    // "E" for a sales representative's login, else "H"
    QString flag() const { return is_sales_rep ? QStringLiteral("E") : QStringLiteral("H"); }
    // -1 for a sales representative's login, the terminal number otherwise
    int terminal_or_minus_one() const { return is_sales_rep ? -1 : terminal_no; }
};
// The values of the session's customer and login.
PortalValues portal_values_from_session(const SessionState& s);

// How values are encoded: the program's runs statements on the server, tests' record them.
class PortalEncoder
{
public:
    virtual ~PortalEncoder() = default;
    // Runs the inline statement; the encoded values by alias, or nothing when no row came back.
    virtual std::optional<QHash<QString, QString>> inlineEncode(
        const QString& sql, const QStringList& aliases)
        = 0;
    // web_customer_code of the value.
    virtual QString lookup(const QString& value) = 0;
};

// The inline statement for (value, alias) pairs: "select fn_web_cari_kod_sifrele("v") a,...".
QString inline_encoding_sql(const QList<QPair<QString, QString>>& valuesByAlias);

// The report tabs of the main window.
enum class ReportTab
{
    Firsat,
    OemListe,
    SatisFaturalari,
    BakiyeTakip,
    FiyatiDegisenler,
    CariHesabim,
    CekSenet,
    IadeFaturalari,
};

// The address of a tab's page, or nothing when an inline encoding gave no row.
std::optional<QString> report_tab_address(ReportTab tab, const PortalValues& values, PortalEncoder& encoder);

// The page viewer's kinds, compared exactly.
namespace page_kinds {
inline const QString plasiyer_download = QStringLiteral("Plasiyer Download");
inline const QString iletisim = QStringLiteral("iletisim");
inline const QString arama_sonuclari = QStringLiteral("Arama Sonuçları");
inline const QString haftalik_siparisler = QStringLiteral("Haftalık Siparişler");
inline const QString onaylanmis_siparisler = QStringLiteral("Onaylanmış Siparişler");
inline const QString onay_bekleyen = QStringLiteral("Onay Bekleyen Siparişler");
inline const QString gelince_uyar = QStringLiteral("Bu Ürünler Gelince Uyar");
inline const QString doviz_kurlari = QStringLiteral("Merkez Bankası Döviz Kurları");
inline const QString marka_analiz = QStringLiteral("Marka Analiz");
inline const QString iban = QStringLiteral("Iban");
inline const QString sifremi_degistir = QStringLiteral("Sifremi Degistir");
inline const QString proforma = QStringLiteral("Proforma");
inline const QString yeni_urun_listesi = QStringLiteral("Yeni Ürün Listesi");
inline const QString parametreler = QStringLiteral("Parametreler");
inline const QString katsayi = QStringLiteral("Katsayi");
} // namespace page_kinds

// The page viewer's address for its kind; any other kind (the empty one included) is the
// stock analysis page of `stockKey`.
QString page_viewer_address(const QString& pageKind, const QString& stockKey, qint64 proformaKey,
    const PortalValues& values, PortalEncoder& encoder);
