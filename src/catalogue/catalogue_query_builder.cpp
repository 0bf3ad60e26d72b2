/*
 * Builds the SQL text of catalogue searches as strings passed to the stored procedures
 * pr_stok_sorgulama and pr_hzl. Each route function collects condition strings that are already
 * escaped for a single-quoted argument. catalogue_query_rest joins them into a from/where/limit
 * tail, and stok_sorgulama_statement wraps that tail with the select list and customer arguments.
 * criteria_search_statement chains these steps for the route that catalogue_route picks.
 */
#include "catalogue_query_builder.h"

#include "data/sql_text.h"
#include "data/text_utils.h"
#include "session/session_state.h"

namespace {

const QString kAnd = QStringLiteral(" and ");
const QString kNoGroup = QStringLiteral("9999999999");

// A literal inside a single-quoted argument.
QString argumentLiteral(const QString& value)
{
    // The InsideSingleQuoted level is what lets a double-quoted value sit inside the procedure's
    // single-quoted argument.
    return sql_quote(value, SqlQuoteLevel::InsideSingleQuoted);
}

// One "(C like \"{before}{word}%\")" per blank-separated word of `value`; empty words included.
QString likeWords(const QString& column, const QString& value, const QString& before)
{
    QStringList parts;
    // Splitting on single blanks keeps empty parts: "FREN  ON" gives three words, and the empty
    // middle one becomes a condition that matches any text.
    const QStringList words = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    parts.reserve(words.size());
    for (const QString& word : words) {
        // LIKE escaping runs before quoting, so the backslashes it adds are themselves quoted for
        // the argument.
        parts << QLatin1Char('(') + column + QStringLiteral(" like ")
                + argumentLiteral(before + sql_like_text(word) + QLatin1Char('%')) + QLatin1Char(')');
    }
    return parts.join(kAnd);
}

QString groupCondition(const QString& groups)
{
    // A blank list becomes kNoGroup so that `in(...)` is never empty; a non-blank list is used
    // untrimmed.
    const QString list = trim_text(groups).isEmpty() ? kNoGroup : groups;
    return QStringLiteral("(grup_id in(") + sql_in_argument(list) + QStringLiteral("))");
}

void addPassiveSupplierFilter(QStringList& conditions, const QString& filter)
{
    if (!trim_text(filter).isEmpty())
        conditions << sql_in_argument(filter);
}

void addTickBoxes(QStringList& conditions, const CatalogueCriteria& criteria)
{
    // Both boxes may be ticked at once, and then both conditions apply.
    if (criteria.kampanyalar)
        conditions << QStringLiteral("(kampanya=\"A\")");
    if (criteria.yeni_urunler)
        conditions << QStringLiteral("(yeni_urun=\"E\")");
}

// Conditions 2 to 7 shared by the text and vehicle routes, with the product-name condition
// given by the route.
void addCodeNameAndGroups(QStringList& conditions, const CatalogueCriteria& criteria,
    const QString& nameColumn, const QString& nameValue)
{
    const QString code = trim_text(criteria.stok_kodu);
    if (!code.isEmpty())
        conditions << word_conditions(QStringLiteral("stok_kod_listesi"), code);
    // Callers pass `nameValue` already trimmed, so only the emptiness test is done here.
    if (!nameValue.isEmpty())
        conditions << word_conditions(nameColumn, nameValue);
    // Pointers into `criteria` avoid copying the rows; the order of this table is the order of the
    // conditions.
    const std::pair<QString, const QString*> equalities[] = {
        { QStringLiteral("tedarikci"), &criteria.tdrk },
        { QStringLiteral("grubu"), &criteria.ana_urun_grubu },
        { QStringLiteral("ozel1"), &criteria.alt_urun_grubu1 },
        { QStringLiteral("ozel2"), &criteria.alt_urun_grubu2 },
    };
    for (const auto& [column, value] : equalities) {
        // The trimmed value is compared, so " BOSCH " matches "BOSCH".
        const QString trimmed = trim_text(*value);
        if (!trimmed.isEmpty())
            conditions << equality_condition(column, trimmed);
    }
}

QString sourceOf(CatalogueRoute route)
{
    return route == CatalogueRoute::Vehicle ? QStringLiteral("tb_kart_memory_stok")
                                            : QStringLiteral("vw_memory_stok");
}

} // namespace

StockQueryCustomer stock_query_customer(const SessionState& session)
{
    return StockQueryCustomer { session.musteri_grup_kodu1, session.ozel_kod5, session.cari_kodu };
}

QString stock_select_list_text(StockSelectList selectList)
{
    // The two blanks in the plain select list are kept as they are.
    return selectList == StockSelectList::DistinctArtis ? QStringLiteral("select distinct artis")
                                                        : QStringLiteral("select  artis");
}

QString argument_text(const QString& value)
{
    // sql_quote's escapes are read the same way inside a single-quoted literal (\" is a double
    // quote there too); only the enclosing quotes change.
    const QString literal = sql_quote(value);
    // Drops the first and last characters of sql_quote's result (its enclosing quotes) and puts
    // apostrophes in their place.
    return QLatin1Char('\'') + literal.mid(1, literal.size() - 2) + QLatin1Char('\'');
}

QString sql_in_argument(const QString& sqlText)
{
    QString out;
    out.reserve(sqlText.size() + 4);
    for (const QChar c : sqlText) {
        // Only backslash and apostrophe are escaped: a'b becomes a\'b, while the double quotes of
        // a ready condition pass through.
        if (c == u'\\' || c == u'\'')
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString word_conditions(const QString& column, const QString& value)
{
    return likeWords(column, value, QStringLiteral("%"));
}

QString equality_condition(const QString& column, const QString& value)
{
    return QLatin1Char('(') + column + QLatin1Char('=') + argumentLiteral(value) + QLatin1Char(')');
}

QStringList text_route_conditions(
    const CatalogueCriteria& criteria, const QString& searchText, const QString& passiveSupplierFilter)
{
    QStringList conditions;
    // `searchText` is already cleaned by the caller; it is only trimmed here.
    const QString text = trim_text(searchText);
    if (!text.isEmpty())
        conditions << word_conditions(QStringLiteral("tex_text"), text);
    addCodeNameAndGroups(conditions, criteria, QStringLiteral("fn_ozel_karakterleri_kaldir(urun_adi)"),
        trim_text(strip_search_symbols(criteria.urun_adi)));
    addTickBoxes(conditions, criteria);
    conditions << QStringLiteral("(aktif_pasif=\"A\")");
    addPassiveSupplierFilter(conditions, passiveSupplierFilter);
    return conditions;
}

QStringList oem_route_conditions(
    const CatalogueCriteria& criteria, const QString& oemGroups, const QString& passiveSupplierFilter)
{
    QStringList conditions;
    // Every row except the tick boxes is left out; the OEM number reaches the query only through
    // `oemGroups`.
    addTickBoxes(conditions, criteria);
    conditions << QStringLiteral("(aktif_pasif=\"A\")");
    conditions << groupCondition(oemGroups);
    addPassiveSupplierFilter(conditions, passiveSupplierFilter);
    return conditions;
}

QStringList vehicle_route_conditions(const CatalogueCriteria& criteria, const QString& quickSearchText,
    const QString& vehicleGroups, const QString& passiveSupplierFilter)
{
    QStringList conditions;
    const QString text = trim_text(quickSearchText);
    // This route uses the box's text as typed, not the cleaned `searchText`.
    if (!text.isEmpty())
        conditions << word_conditions(QStringLiteral("tex_text"), text);
    // Unlike the text route, the product name is matched raw against the plain urun_adi column;
    // arac_model adds no condition here.
    addCodeNameAndGroups(conditions, criteria, QStringLiteral("urun_adi"), trim_text(criteria.urun_adi));
    conditions << groupCondition(vehicleGroups);
    addTickBoxes(conditions, criteria);
    conditions << QStringLiteral("(aktif_pasif=\"A\")");
    addPassiveSupplierFilter(conditions, passiveSupplierFilter);
    return conditions;
}

QString catalogue_query_rest(CatalogueRoute route, const QStringList& conditions, bool kampanyalar)
{
    // " from X " plus " where " leaves two blanks before where. Each route adds the active-item
    // condition, so the join is never empty: vehicle, two conditions, no campaign gives " from
    // tb_kart_memory_stok  where (a) and (b) limit 1500".
    QString rest = QStringLiteral(" from ") + sourceOf(route) + QStringLiteral(" ")
        + QStringLiteral(" where ") + conditions.join(kAnd);
    if (!kampanyalar)
        rest += QStringLiteral(" limit ") + QString::number(kCatalogueRowLimit);
    return rest;
}

QString stok_sorgulama_statement(
    StockSelectList selectList, const QString& queryRest, const StockQueryCustomer& customer, double quantity)
{
    // The select list and `queryRest` go between literal apostrophes without further escaping,
    // since `queryRest` is already in argument form.
    return QStringLiteral("call pr_stok_sorgulama('") + stock_select_list_text(selectList)
        + QStringLiteral("','") + queryRest + QStringLiteral("',")
        + argument_text(customer.musteri_grup_kodu1) + QLatin1Char(',') + argument_text(customer.ozel_kod5)
        + QLatin1Char(',') + argument_text(customer.cari_kodu) + QLatin1Char(',')
        + argument_text(number_to_sql_text(quantity)) + QLatin1Char(')');
}

StockSelectList catalogue_select_list(CatalogueRoute route)
{
    return route == CatalogueRoute::Vehicle ? StockSelectList::DistinctArtis : StockSelectList::Artis;
}

QString criteria_search_statement(const CatalogueSearchInput& input)
{
    const CatalogueRoute route = catalogue_route(input.criteria);
    QStringList conditions;
    switch (route) {
    case CatalogueRoute::Text:
        conditions = text_route_conditions(input.criteria, input.searchText, input.passiveSupplierFilter);
        break;
    case CatalogueRoute::Oem:
        conditions = oem_route_conditions(input.criteria, input.groups, input.passiveSupplierFilter);
        break;
    case CatalogueRoute::Vehicle:
        conditions = vehicle_route_conditions(
            input.criteria, input.quickSearchText, input.groups, input.passiveSupplierFilter);
        break;
    }
    // The quantity is the default 1.
    return stok_sorgulama_statement(catalogue_select_list(route),
        catalogue_query_rest(route, conditions, input.criteria.kampanyalar), input.customer);
}

std::optional<QString> criteria_search_log_text(const CatalogueCriteria& criteria, const QString& searchText)
{
    switch (catalogue_route(criteria)) {
    case CatalogueRoute::Vehicle:
        return std::nullopt;
    case CatalogueRoute::Oem:
        return criteria.oem_no;
    case CatalogueRoute::Text:
        break;
    }
    // The order differs from the grid's (groups before supplier, vehicle rows last); the blank
    // oem_no is still passed through append_dash_separator.
    const QString* const rows[] = {
        &criteria.stok_kodu,
        &criteria.oem_no,
        &criteria.urun_adi,
        &criteria.ana_urun_grubu,
        &criteria.alt_urun_grubu1,
        &criteria.alt_urun_grubu2,
        &criteria.tdrk,
        &criteria.arac_marka,
        &criteria.arac_model,
    };
    QString joined;
    for (const QString* row : rows)
        joined += append_dash_separator(*row);
    return strip_trailing_dash(joined) + searchText;
}

std::optional<QString> suggestion_search_statement(
    const QString& text, qint64 group, const StockQueryCustomer& customer)
{
    QString condition;
    // A group of zero or more wins even when `text` is filled.
    if (group < 0) {
        if (trim_text(text).isEmpty())
            return std::nullopt;
        // The text goes into the literal untrimmed; only the emptiness test trims it.
        condition = QStringLiteral("urun_adi=") + argumentLiteral(text);
    } else {
        condition = QStringLiteral("grup_id=") + QString::number(group);
    }
    return stok_sorgulama_statement(StockSelectList::Artis,
        QStringLiteral(" from vw_memory_stok where ") + condition + QStringLiteral(" limit ")
            + QString::number(kCatalogueRowLimit),
        customer);
}

QString quick_suggestion_statement(const QString& boxText)
{
    // The prefix "% " requires a blank before each word. An empty box trims to one empty word,
    // giving the condition "(tex_text like \"% %\")".
    return QStringLiteral("call pr_hzl('")
        + likeWords(QStringLiteral("tex_text"), trim_text(boxText), QStringLiteral("% "))
        + QStringLiteral("')");
}
