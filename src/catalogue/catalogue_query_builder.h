#pragma once

#include "catalogue/catalogue_criteria.h"

#include <QString>
#include <QStringList>
#include <optional>

struct SessionState;

// Statement texts of the catalogue searches. Every function here is pure: the text depends
// only on its arguments. The group look-ups (which run queries) are made by the caller, see
// catalogue_route_groups.h, and their results passed in; so are the session's customer values
// and the main window's passive-supplier filter.
//
// Quoting. All conditions travel inside the single-quoted arguments of pr_stok_sorgulama and
// pr_hzl, so every typed value is written with sql_quote(value, InsideSingleQuoted): for
// ordinary text the statement reads "(tedarikci=\"BOSCH\")" exactly as before, while a pasted
// double quote, apostrophe, backslash, NUL, CR, LF or Ctrl-Z stays inside its one literal and
// the server compares the value's own text. Customer codes become single-quoted arguments
// (argument_text); conditions that come ready from the server (the passive-supplier filter,
// the group lists) are carried into the argument unchanged (sql_in_argument).
//
// LIKE. Word conditions match typed words literally: "%", "_" and "\" inside a word are
// escaped with sql_like_text before quoting. The entry fields swallow "%" as it is typed, but
// pasted text can carry it, and "_" (typed or pasted) would otherwise match any character;
// the only wildcards of a word condition are the "%" around each word. For words without
// those three characters the text is unchanged.

// The customer part of a pr_stok_sorgulama call: arguments 3 to 5.
struct StockQueryCustomer
{
    QString musteri_grup_kodu1;
    QString ozel_kod5;
    QString cari_kodu;

    bool operator==(const StockQueryCustomer&) const = default;
};
StockQueryCustomer stock_query_customer(const SessionState& session);

// The two select lists pr_stok_sorgulama accepts for its item query.
enum class StockSelectList
{
    Artis,
    DistinctArtis
};
// "select  artis" (two blanks) and "select distinct artis".
QString stock_select_list_text(StockSelectList selectList);

// A value as a single-quoted argument of a call: 'value', with backslash, both quotes, NUL,
// CR, LF and Ctrl-Z escaped.
QString argument_text(const QString& value);
// SQL text carried inside a single-quoted argument so that the procedure receives exactly
// that text (backslash and apostrophe escaped). For ready conditions such as the
// passive-supplier filter.
QString sql_in_argument(const QString& sqlText);

// Word condition of `value` in the column expression `column`, inside a single-quoted
// argument: "(C like \"%W1%\") and (C like \"%W2%\")" with one condition per blank-separated
// word, in order. Two blanks in a row give an empty word, "(C like \"%%\")".
QString word_conditions(const QString& column, const QString& value);
// "(C=\"value\")", inside a single-quoted argument.
QString equality_condition(const QString& column, const QString& value);

// The conditions of each route, in order, each already in argument form. `searchText` is the
// cleaned text given to run_catalogue_search (symbols removed), `quickSearchText` the box's
// text as typed; `groups` the route's looked-up group list (an empty list counts as the
// no-match group "9999999999"); `passiveSupplierFilter` the main window's filter (left out when
// blank).
QStringList text_route_conditions(
    const CatalogueCriteria& criteria, const QString& searchText, const QString& passiveSupplierFilter);
QStringList oem_route_conditions(
    const CatalogueCriteria& criteria, const QString& oemGroups, const QString& passiveSupplierFilter);
QStringList vehicle_route_conditions(const CatalogueCriteria& criteria, const QString& quickSearchText,
    const QString& vehicleGroups, const QString& passiveSupplierFilter);

// The rest of the item query: " from {source} " + " where " + conditions joined by " and ",
// then " limit 1500" unless `kampanyalar`. Source: vw_memory_stok (text, OEM),
// tb_kart_memory_stok (vehicle).
QString catalogue_query_rest(CatalogueRoute route, const QStringList& conditions, bool kampanyalar);
inline constexpr int kCatalogueRowLimit = 1500;

// "call pr_stok_sorgulama('{select list}','{query rest}','{musteri_grup_kodu1}','{ozel_kod5}',
// '{cari_kodu}','{quantity}')". `queryRest` is argument text (built by the functions here,
// whose values are already quoted for the argument); the quantity is written by
// number_to_sql_text.
QString stok_sorgulama_statement(StockSelectList selectList, const QString& queryRest,
    const StockQueryCustomer& customer, double quantity = 1);

// Everything a criteria search (run_catalogue_search with chosen = false) is built from.
struct CatalogueSearchInput
{
    CatalogueCriteria criteria;
    QString searchText; // the cleaned text given to run_catalogue_search
    QString quickSearchText; // the quick-search box's text as typed
    QString groups; // the OEM or vehicle group list of the route (unused on the text route)
    QString passiveSupplierFilter;
    StockQueryCustomer customer;
};

// The select list of a route: "select distinct artis" on the vehicle route, else "select  artis".
StockSelectList catalogue_select_list(CatalogueRoute route);

// The statement of a criteria search on the route catalogue_route(criteria) chooses.
QString criteria_search_statement(const CatalogueSearchInput& input);

// The text a criteria search writes to the search log; none on the vehicle route. Text route:
// the nine rows in the order stok_kodu, oem_no, urun_adi, ana_urun_grubu, alt_urun_grubu1,
// alt_urun_grubu2, tdrk, arac_marka, arac_model, each through append_dash_separator, the whole
// through strip_trailing_dash, then `searchText` directly ("ABC - FREN ON"). OEM route:
// `oem_no`. log_search_result trims the text.
std::optional<QString> criteria_search_log_text(const CatalogueCriteria& criteria, const QString& searchText);

// The search for a chosen quick-search suggestion: by equivalence group when `group` is zero or
// more ("grup_id={group}"), else by exact product name ("urun_adi=\"{text}\"", the text
// unchanged). Empty when the group is negative and the trimmed text is empty: then there is
// nothing to run. The tick boxes, the active-item condition and the passive-supplier filter do
// not apply. Its search log text is `text`.
std::optional<QString> suggestion_search_statement(
    const QString& text, qint64 group, const StockQueryCustomer& customer);

// The suggestion query for the quick-search box's text: "call pr_hzl('{conditions}')" with one
// "(tex_text like \"% {word}%\")" per blank-separated word of the trimmed text (symbols kept),
// so that each word must start a word of the item's searchable text.
QString quick_suggestion_statement(const QString& boxText);
