/*
 * Builds the SQL text and portal addresses of the product detail tabs and the stock search dialog
 * from the values passed in. One static table describes the tabs, and detail_tab_info and
 * detail_tab_by_name look things up in it. The equivalents functions are layered: the conditions
 * go into the query rest, and stok_sorgulama_statement wraps that rest. For a portal tab,
 * detail_page_request picks the values, aliases and path. The encoder turns those values into one
 * encoded row, and detail_page_address joins the base, the path and the encoded values, read by
 * alias.
 */
#include "detail_statements.h"

#include "data/sql_text.h"
#include "data/text_utils.h"

const QList<DetailTabInfo>& detail_tab_infos()
{
    // The entries must follow the order of DetailTab, because detail_tab_info indexes this list by
    // the enum's integer value. Reordering either one sends lookups to the wrong tab. The
    // function-local static is built once, on the first call.
    static const QList<DetailTabInfo> tabs = {
        { DetailTab::StokListesi, QStringLiteral("stok_listesi"), QStringLiteral("Stok Listesi"), QString() },
        { DetailTab::EsdegerUrunKarsiliklari, QStringLiteral("esdeger_urun_karsiliklari"),
            QStringLiteral("Eşdeger Ürün Karşılıkları"), QString() },
        { DetailTab::OemNumaralar, QStringLiteral("oem_numaralar"), QStringLiteral("OEM Numaraları"),
            QStringLiteral("WebBrowser29") },
        { DetailTab::KullanildigiAraclar, QStringLiteral("kullanildigi_araclar"),
            QStringLiteral("Kullanıldığı Araçlar"), QStringLiteral("WebBrowser30") },
        { DetailTab::ParcaKriterleri, QStringLiteral("sayfa_parca_kriterleri"),
            QStringLiteral("Parça Kriterleri"), QStringLiteral("WebBrowser31") },
        { DetailTab::TeknikBilgiler, QStringLiteral("sayfa_teknik_bilgiler"),
            QStringLiteral("Teknik Bilgiler"), QStringLiteral("WebBrowser13") },
        { DetailTab::StokBilgiPaylasimi, QStringLiteral("sayfa_stok_bilgi_paylasimi"),
            QStringLiteral("Stok Hakkında Bilgi Paylaşımı"), QStringLiteral("WebBrowser32") },
        { DetailTab::EskiNumaralari, QStringLiteral("sayfa_eski_numaralari"),
            QStringLiteral("Eski Numaraları"), QStringLiteral("WebBrowser37") },
    };
    return tabs;
}

const DetailTabInfo& detail_tab_info(DetailTab tab)
{
    // Relies on the table order matching the enum: for example, DetailTab::OemNumaralar (2) gives
    // the "oem_numaralar" entry.
    return detail_tab_infos().at(static_cast<int>(tab));
}

std::optional<DetailTab> detail_tab_by_name(const QString& name)
{
    // A linear, case-sensitive comparison of component names, returning the first match.
    for (const DetailTabInfo& info : detail_tab_infos())
        if (info.name == name)
            return info.tab;
    return std::nullopt;
}

QString equivalents_conditions(qint64 grupId, qint64 artis, const QString& passiveSupplierFilter)
{
    // Only active items ("A") can ever qualify; each further condition is appended with " and ".
    QString conditions = QStringLiteral(" where(aktif_pasif=\"A\")");
    // A filter that is empty or only whitespace adds no condition.
    if (!trim_text(passiveSupplierFilter).isEmpty())
        conditions += QStringLiteral(" and ") + sql_in_argument(passiveSupplierFilter);
    // For example, grupId 42 gives " and (grup_id<>-1) and (grup_id=42)", while grupId 0 with
    // artis 7 gives " and (artis=7)", so an ungrouped item finds only itself.
    if (grupId != 0)
        conditions += QStringLiteral(" and (grup_id<>-1) and (grup_id=%1)").arg(grupId);
    else
        conditions += QStringLiteral(" and (artis=%1)").arg(artis);
    return conditions;
}

QString equivalents_query_rest(qint64 grupId, qint64 artis, const QString& passiveSupplierFilter)
{
    // Starts at "from" with no select list, because stok_sorgulama_statement supplies it; the best
    // puan_orani comes first and the row count is capped at kCatalogueRowLimit.
    return QStringLiteral("from tb_kart_memory_stok ")
        + equivalents_conditions(grupId, artis, passiveSupplierFilter)
        + QStringLiteral(" order by puan_orani desc limit ") + QString::number(kCatalogueRowLimit);
}

QString equivalents_statement(
    qint64 grupId, qint64 artis, const QString& passiveSupplierFilter, const StockQueryCustomer& customer)
{
    return stok_sorgulama_statement(StockSelectList::DistinctArtis,
        equivalents_query_rest(grupId, artis, passiveSupplierFilter), customer);
}

QString DetailPageRequest::sql() const
{
    // In each pair, first is the value to encode and second is its alias.
    return inline_encoding_sql(valuesByAlias);
}

QStringList DetailPageRequest::aliases() const
{
    QStringList out;
    // Aliases come out in the same order as valuesByAlias, so the encoded row can later be read by
    // the same aliases in detail_page_address.
    for (const auto& p : valuesByAlias)
        out << p.second;
    return out;
}

std::optional<DetailPageRequest> detail_page_request(
    DetailTab tab, const DetailItemValues& item, const QString& ulkeKodu)
{
    // Every portal case puts its first value under "sonuc", and detail_page_address reads the
    // first encoded value by that alias.
    const QString sonuc = QStringLiteral("sonuc");
    // grup_id keys the OEM, vehicle and criteria pages, artis keys the technical and old-number
    // pages, and the trimmed stok_kodu keys the information-sharing page.
    const QString group = QString::number(item.grup_id);
    const QString key = QString::number(item.artis);
    DetailPageRequest r;
    switch (tab) {
    case DetailTab::StokListesi:
    case DetailTab::EsdegerUrunKarsiliklari:
        // The two grid tabs have no portal page, so callers get nothing and load a grid instead.
        return std::nullopt;
    case DetailTab::StokBilgiPaylasimi:
        r.valuesByAlias = { { trim_text(item.stok_kodu), sonuc } };
        r.path = QStringLiteral("/stok_bilgi_paylasimi.aspx?kod=");
        break;
    case DetailTab::OemNumaralar:
        r.valuesByAlias = { { group, sonuc } };
        r.path = QStringLiteral("/stok_oem.aspx?kod=");
        break;
    case DetailTab::KullanildigiAraclar:
        r.valuesByAlias = { { group, sonuc } };
        r.path = QStringLiteral("/stok_araclar.aspx?kod=");
        break;
    case DetailTab::ParcaKriterleri:
        // The order of the two pairs matters: detail_page_address reads at(1) as the value placed
        // after secondKey.
        r.valuesByAlias = { { group, sonuc }, { ulkeKodu, QStringLiteral("ulke_kodu") } };
        r.path = QStringLiteral("/stok_parca_kriterleri.aspx?kod=");
        r.secondKey = QStringLiteral("&ulke_kodu=");
        break;
    case DetailTab::TeknikBilgiler:
        r.valuesByAlias = { { key, sonuc } };
        r.path = QStringLiteral("/teknik_bilgiler.aspx?kod=");
        break;
    case DetailTab::EskiNumaralari:
        r.valuesByAlias = { { key, sonuc } };
        r.path = QStringLiteral("/stok_eski_numaralari.aspx?kod=");
        break;
    }
    return r;
}

std::optional<QString> detail_page_address(DetailTab tab, const DetailItemValues& item,
    const QString& ulkeKodu, const QString& portalBase, PortalEncoder& encoder)
{
    const auto request = detail_page_request(tab, item, ulkeKodu);
    if (!request)
        return std::nullopt;
    const auto encoded = encoder.inlineEncode(request->sql(), request->aliases());
    if (!encoded)
        return std::nullopt;
    // For example, base "{base}" with the OEM path gives "{base}/stok_oem.aspx?kod=" followed by
    // the encoded "sonuc" value; first() relies on every portal request having at least one pair.
    QString address = portalBase + request->path + encoded->value(request->valuesByAlias.first().second);
    // Only "Parça Kriterleri" sets secondKey, and it is the only case with a second pair at index
    // 1.
    if (!request->secondKey.isEmpty())
        address += request->secondKey + encoded->value(request->valuesByAlias.at(1).second);
    return address;
}

std::optional<QString> stock_search_statement(const QString& code, const QString& name)
{
    QStringList conditions;
    // The value goes through sql_like_text, is wrapped in "%" on both sides, and is quoted as one
    // literal, so a code "AB 12" matches as the single substring "AB 12".
    const auto like = [](const QString& column, const QString& value) {
        return QLatin1Char('(') + column + QStringLiteral(" like ")
            + sql_quote(QLatin1Char('%') + sql_like_text(value) + QLatin1Char('%')) + QLatin1Char(')');
    };
    const QString trimmedCode = trim_text(code);
    const QString trimmedName = trim_text(name);
    // The trimmed values decide: a field that is blank after trimming adds no condition.
    if (!trimmedCode.isEmpty())
        conditions << like(QStringLiteral("stok_kodu"), trimmedCode);
    if (!trimmedName.isEmpty())
        conditions << like(QStringLiteral("urun_adi"), trimmedName);
    // When both fields are blank, nothing is returned instead of a statement with an empty where
    // clause.
    if (conditions.isEmpty())
        return std::nullopt;
    return QStringLiteral("select artis,stok_kodu,urun_adi from tb_kart_memory_stok where ")
        + conditions.join(QStringLiteral(" and "));
}
