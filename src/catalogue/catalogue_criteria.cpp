/*
 * Keeps the catalogue page's search criteria consistent. It maps grid rows to fields, picks the
 * search route, applies the empty and minimum-length rules, and resets dependent rows after an
 * edit, a Delete or a clear. Every emptiness check goes through trim_text, so a row of blanks
 * counts as no criterion. The reset functions change the criteria in place and report which
 * completion lists the caller must empty as well.
 */
#include "catalogue_criteria.h"

#include "data/text_utils.h"

namespace {

bool isBlank(const QString& value)
{
    return trim_text(value).isEmpty();
}

} // namespace

// Returns a reference into `criteria`, so callers can read or write a row by its grid index; the
// loops below cast 0 to kCriteriaRowCount - 1 straight to CriteriaRow, so the enumerators must
// stay contiguous.
QString& criteria_row(CatalogueCriteria& criteria, CriteriaRow row)
{
    switch (row) {
    case CriteriaRow::stok_kodu:
        return criteria.stok_kodu;
    case CriteriaRow::oem_no:
        return criteria.oem_no;
    case CriteriaRow::urun_adi:
        return criteria.urun_adi;
    case CriteriaRow::tdrk:
        return criteria.tdrk;
    case CriteriaRow::arac_marka:
        return criteria.arac_marka;
    case CriteriaRow::arac_model:
        return criteria.arac_model;
    case CriteriaRow::ana_urun_grubu:
        return criteria.ana_urun_grubu;
    case CriteriaRow::alt_urun_grubu1:
        return criteria.alt_urun_grubu1;
    case CriteriaRow::alt_urun_grubu2:
        return criteria.alt_urun_grubu2;
    }
    Q_UNREACHABLE();
}

// Reuses the writable overload so the row mapping lives in one switch; the reference comes back as
// const and is only read.
const QString& criteria_row(const CatalogueCriteria& criteria, CriteriaRow row)
{
    return criteria_row(const_cast<CatalogueCriteria&>(criteria), row);
}

CatalogueRoute catalogue_route(const CatalogueCriteria& criteria)
{
    // OEM is tested before brand, so with both filled the route is Oem and the brand is ignored.
    if (!isBlank(criteria.oem_no))
        return CatalogueRoute::Oem;
    if (!isBlank(criteria.arac_marka))
        return CatalogueRoute::Vehicle;
    return CatalogueRoute::Text;
}

bool catalogue_search_is_empty(const CatalogueCriteria& criteria, const QString& quickSearchText)
{
    for (int i = 0; i < kCriteriaRowCount; ++i) {
        if (!isBlank(criteria_row(criteria, static_cast<CriteriaRow>(i))))
            return false;
    }
    // Reached only when all nine rows are blank; the quick-search text is trimmed here but not
    // stripped of symbols, so "..." still counts as something to search.
    return isBlank(quickSearchText) && !criteria.kampanyalar && !criteria.yeni_urunler;
}

bool catalogue_search_too_short(const CatalogueCriteria& criteria, const QString& quickSearchText)
{
    for (int i = 0; i < kCriteriaRowCount; ++i) {
        const auto row = static_cast<CriteriaRow>(i);
        // The model row is skipped: a model alone with quick text "ab" (2 < 3) is still too short,
        // while any other filled row or a ticked box lifts the rule.
        if (row != CriteriaRow::arac_model && !isBlank(criteria_row(criteria, row)))
            return false;
    }
    return !criteria.kampanyalar && !criteria.yeni_urunler
        && trim_text(quickSearchText).size() < kMinimumSearchLength;
}

QString catalogue_search_too_short_message()
{
    // The 3 in this text is written out and does not follow kMinimumSearchLength.
    return QStringLiteral("Arama İçin En Az 3 Karakter Girilmelidir !");
}

CompletionListsToEmpty criteria_after_oem_change(CatalogueCriteria& criteria)
{
    // Copied before the reset below, which would otherwise empty it too.
    const QString oem = criteria.oem_no;
    criteria = CatalogueCriteria();
    criteria.oem_no = oem;
    CompletionListsToEmpty lists;
    // Only the sub-group 1 and model lists are flagged; the sub-group 2 list is left as it is.
    lists.alt_urun_grubu1 = true;
    lists.arac_model = true;
    return lists;
}

void criteria_after_code_or_name_change(CatalogueCriteria& criteria)
{
    criteria.oem_no.clear();
}

std::optional<CompletionListsToEmpty> criteria_after_delete_key(CatalogueCriteria& criteria, int rowIndex)
{
    CompletionListsToEmpty lists;
    // Only row 4 marks a list (the model list, as the brand is gone); the other handled rows
    // return all flags false, and unhandled rows return nullopt so the key keeps its editing
    // meaning.
    switch (rowIndex) {
    case 3:
        criteria.tdrk.clear();
        break;
    case 4:
        criteria.arac_marka.clear();
        criteria.arac_model.clear();
        lists.arac_model = true;
        break;
    case 5:
        criteria.arac_model.clear();
        break;
    case 6:
        criteria.ana_urun_grubu.clear();
        criteria.alt_urun_grubu1.clear();
        criteria.alt_urun_grubu2.clear();
        break;
    case 7:
        criteria.alt_urun_grubu1.clear();
        criteria.alt_urun_grubu2.clear();
        break;
    case 8:
        criteria.alt_urun_grubu2.clear();
        break;
    default:
        return std::nullopt;
    }
    return lists;
}

CompletionListsToEmpty cleared_criteria(CatalogueCriteria& criteria)
{
    criteria = CatalogueCriteria();
    // Aggregate order is alt_urun_grubu1, alt_urun_grubu2, arac_model, so all three lists are
    // emptied.
    return CompletionListsToEmpty { true, true, true };
}
