#pragma once

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/portal_pages.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// Statements and addresses of the product detail tabs and of the stock search dialog. Pure:
// the values come in as arguments.

// The tabs of the detail page control `cxPageControl1`, in their order.
enum class DetailTab : int
{
    StokListesi,
    EsdegerUrunKarsiliklari,
    OemNumaralar,
    KullanildigiAraclar,
    ParcaKriterleri,
    TeknikBilgiler,
    StokBilgiPaylasimi,
    EskiNumaralari,
};
inline constexpr int kDetailTabCount = 8;

struct DetailTabInfo
{
    DetailTab tab;
    QString name; // component name of the tab, e.g. "oem_numaralar"
    QString caption;
    QString paneName; // the browser pane of a portal tab ("WebBrowser29"), else empty
};
// Every tab, in the order of the page control.
const QList<DetailTabInfo>& detail_tab_infos();
const DetailTabInfo& detail_tab_info(DetailTab tab);
// The tab of a component name; nothing for an unknown name.
std::optional<DetailTab> detail_tab_by_name(const QString& name);

// The equivalents of an item (the query `detay`): every active item of its equivalence group,
// the best `puan_orani` first, or the item itself when it has no group (`grup_id` 0).
// " where(aktif_pasif=\"A\")" [" and " + passive-supplier filter] then
// " and (grup_id<>-1) and (grup_id={grup_id})" or " and (artis={artis})".
QString equivalents_conditions(qint64 grupId, qint64 artis, const QString& passiveSupplierFilter);
// "from tb_kart_memory_stok " + conditions + " order by puan_orani desc limit 1500".
QString equivalents_query_rest(qint64 grupId, qint64 artis, const QString& passiveSupplierFilter);
// "call pr_stok_sorgulama('select distinct artis','{query rest}',...,'1')".
QString equivalents_statement(
    qint64 grupId, qint64 artis, const QString& passiveSupplierFilter, const StockQueryCustomer& customer);

// The focused catalogue item's values a portal detail tab is made of.
struct DetailItemValues
{
    QString stok_kodu;
    qint64 grup_id = 0;
    qint64 artis = 0;
};

// What a portal detail tab asks of the server: the values to encode with their aliases (the
// first is "sonuc") and the page path the encoded values follow. Nothing for "Stok Listesi"
// and the equivalents tab.
struct DetailPageRequest
{
    QList<QPair<QString, QString>> valuesByAlias;
    QString path; // "/stok_oem.aspx?kod="
    QString secondKey; // "&ulke_kodu=" before the second value ("Parça Kriterleri"), else empty

    // "select fn_web_cari_kod_sifrele("{value}") sonuc[,fn_web_cari_kod_sifrele("{c}") ulke_kodu]"
    QString sql() const;
    QStringList aliases() const;
};
std::optional<DetailPageRequest> detail_page_request(
    DetailTab tab, const DetailItemValues& item, const QString& ulkeKodu);

// The address of a portal detail tab: "{portal base}" + path + the encoded values; nothing when
// the encoding gave no row (the pane keeps its loading placeholder).
std::optional<QString> detail_page_address(DetailTab tab, const DetailItemValues& item,
    const QString& ulkeKodu, const QString& portalBase, PortalEncoder& encoder);

// The stock search dialog `Tstok_arama`: "select artis,stok_kodu,urun_adi from
// tb_kart_memory_stok where " + "(stok_kodu like \"%{code}%\")" and/or
// "(urun_adi like \"%{name}%\")" joined by " and ", each with the trimmed value as one pattern
// (the words are not split); no row limit, no condition on active items. Nothing when both
// trimmed values are empty. A "%", "_" or "\" in a value (pasted text) is matched as itself.
std::optional<QString> stock_search_statement(const QString& code, const QString& name);
