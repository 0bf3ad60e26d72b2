#pragma once

#include <QString>
#include <optional>

// The criteria of a catalogue search: the nine rows of the criteria grid `bilgiler` on the
// "Arama" page and the two tick boxes of its search bar. Every row holds text; a null row is
// read as the empty text, and a row that is empty after trimming is no criterion.
struct CatalogueCriteria
{
    QString stok_kodu; // row 0 "Stok Kodu": words matched in stok_kod_listesi
    QString oem_no; // row 1 "OEM Kodu": the OEM group of the number
    QString urun_adi; // row 2 "Ürün Adı": words matched in the product name
    QString tdrk; // row 3 "Tedarikçi": equality on tedarikci
    QString arac_marka; // row 4 "Araç Marka": the item groups of a vehicle brand
    QString arac_model; // row 5 "Araç Model ": narrows the brand to a model
    QString ana_urun_grubu; // row 6 "Ana Ürün Grubu": equality on grubu
    QString alt_urun_grubu1; // row 7 "Alt Ürün Grubu1": equality on ozel1
    QString alt_urun_grubu2; // row 8 "Alt Ürün Grubu2": equality on ozel2
    bool kampanyalar = false; // "Kampanyalar": campaign items only, no row limit
    bool yeni_urunler = false; // "Yeni Ürünler": new items only

    bool operator==(const CatalogueCriteria&) const = default;
};

// The rows of `bilgiler` by their position (the index the Delete key goes by).
enum class CriteriaRow : int
{
    stok_kodu = 0,
    oem_no = 1,
    urun_adi = 2,
    tdrk = 3,
    arac_marka = 4,
    arac_model = 5,
    ana_urun_grubu = 6,
    alt_urun_grubu1 = 7,
    alt_urun_grubu2 = 8,
};
inline constexpr int kCriteriaRowCount = 9;

QString& criteria_row(CatalogueCriteria& criteria, CriteriaRow row);
const QString& criteria_row(const CatalogueCriteria& criteria, CriteriaRow row);

// The three ways a criteria search goes: by OEM number when `oem_no` is filled (all other
// criteria are then ignored), else by vehicle when `arac_marka` is filled, else by text.
enum class CatalogueRoute
{
    Text,
    Oem,
    Vehicle
};
CatalogueRoute catalogue_route(const CatalogueCriteria& criteria);

// True when there is nothing to search for: all nine rows and the quick-search box's text are
// empty after trimming and neither tick box is ticked. F1 then does nothing and the previous
// result stays. The box's text is taken as typed (three full stops are something to search).
bool catalogue_search_is_empty(const CatalogueCriteria& criteria, const QString& quickSearchText);

// The minimum-length rule of a criteria search: true when every row except `arac_model` is
// empty after trimming, neither tick box is ticked and the trimmed quick-search text as typed
// (before its symbols are removed) has fewer than kMinimumSearchLength characters.
bool catalogue_search_too_short(const CatalogueCriteria& criteria, const QString& quickSearchText);
inline constexpr int kMinimumSearchLength = 3;
// The message shown then.
QString catalogue_search_too_short_message();

// The completion lists of the grid a change of criteria empties besides the rows.
struct CompletionListsToEmpty
{
    bool alt_urun_grubu1 = false;
    bool alt_urun_grubu2 = false;
    bool arac_model = false;

    bool operator==(const CompletionListsToEmpty&) const = default;
};

// The OEM criterion is kept apart from the others. After the user changed `oem_no`: every
// other row is emptied and both tick boxes are unticked.
CompletionListsToEmpty criteria_after_oem_change(CatalogueCriteria& criteria);
// After the user changed `stok_kodu` or `urun_adi`: `oem_no` is emptied.
void criteria_after_code_or_name_change(CatalogueCriteria& criteria);

// Delete in the criteria grid on the row at `rowIndex`: clears that row and the rows that
// depend on it (supplier; brand with model; model; group with both sub-groups; sub-group 1
// with sub-group 2; sub-group 2). On rows 0 to 2 (and outside the grid) Delete is the ordinary
// editing key: nothing is cleared and the result is empty.
std::optional<CompletionListsToEmpty> criteria_after_delete_key(CatalogueCriteria& criteria, int rowIndex);

// "Temizle": every row empty, both tick boxes unticked.
CompletionListsToEmpty cleared_criteria(CatalogueCriteria& criteria);
