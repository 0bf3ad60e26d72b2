/*
 * Builds the pickers' SQL and holds the rules around a pick. prepare_picker_popup checks a row's
 * precondition and picker_popup_query gives that row's statement with named :d_ parameters.
 * picker_item_starts_column fixes the column breaks, and apply_picked_value writes the chosen
 * caption and clears the rows that depend on it. The vehicle_* statements instead splice trimmed
 * values into the text as quoted literals through q(). No function here runs a query.
 */
#include "picker_statements.h"

#include "data/sql_text.h"
#include "data/text_utils.h"

namespace {

QString q(const QString& value)
{
    // Trims before quoting, so leading and trailing spaces never reach the statement.
    return sql_quote(trim_text(value));
}

} // namespace

QString vehicle_models_statement(const QString& brand)
{
    // The brand reaches the table only through fn_arac_marka_artis applied to the quoted literal.
    return QStringLiteral("select model from olusturulan_modeller where marka_artis=fn_arac_marka_artis(")
        + q(brand) + QStringLiteral(") order by model");
}

QString vehicle_engines_statement(const QString& brand, const QString& model)
{
    // Null and blank values are filtered out, and group by leaves one row per value.
    return QStringLiteral("select motor_hacmi from vw_stok_arac_listesi where(motor_hacmi is not null) and "
                          "(trim(motor_hacmi)<>\"\") and (marka=")
        + q(brand) + QStringLiteral(") and (model=") + q(model)
        + QStringLiteral(") group by motor_hacmi order by motor_hacmi");
}

QString vehicle_product_groups_statement(const QString& brand, const QString& model, const QString& engine)
{
    // Unlike the sub-group statement, this one also requires an exact engine match.
    return QStringLiteral(
               "select grubu from vw_stok_arac_listesi where(grubu is not null) and (trim(grubu)<>\"\") "
               "and (marka=")
        + q(brand) + QStringLiteral(") and (model=") + q(model) + QStringLiteral(") and (motor_hacmi=")
        + q(engine) + QStringLiteral(") group by grubu order by grubu");
}

QString vehicle_sub_groups_statement(const QString& brand, const QString& model, const QString& group)
{
    // No motor_hacmi condition here, so sub-groups of every engine are listed.
    return QStringLiteral(
               "select ozel1 from vw_stok_arac_listesi where(ozel1 is not null) and (trim(ozel1)<>\"\") "
               "and (grubu=")
        + q(group) + QStringLiteral(") and (marka=") + q(brand) + QStringLiteral(") and (model=") + q(model)
        + QStringLiteral(") group by ozel1 order by ozel1");
}

QString vehicle_chain_search_statement(const QString& brand, const QString& model, const QString& group,
    const QString& subGroup, const QString& passiveSupplierFilter, const StockQueryCustomer& customer)
{
    // Only rows with aktif_pasif "A" are ever searched.
    QString conditions = QStringLiteral("(aktif_pasif=\"A\")");
    // Added only when the filter is non-empty after trimming; the untrimmed text goes to
    // sql_in_argument.
    if (!trim_text(passiveSupplierFilter).isEmpty())
        conditions += QStringLiteral(" and ") + sql_in_argument(passiveSupplierFilter);
    conditions += QStringLiteral(" and ") + equality_condition(QStringLiteral("marka"), trim_text(brand))
        + QStringLiteral(" and ") + equality_condition(QStringLiteral("model"), trim_text(model))
        + QStringLiteral(" and ") + equality_condition(QStringLiteral("grubu"), trim_text(group))
        + QStringLiteral(" and ") + equality_condition(QStringLiteral("ozel1"), trim_text(subGroup));
    // The tail begins at "from" and is passed to stok_sorgulama_statement along with
    // StockSelectList::Artis and the customer.
    const QString rest = QStringLiteral(" from vw_stok_arac_listesi ") + QStringLiteral(" where ")
        + conditions + QStringLiteral(" group by stok_kodu order by puan_orani desc");
    return stok_sorgulama_statement(StockSelectList::Artis, rest, customer);
}

bool prepare_picker_popup(PickerTag tag, CatalogueCriteria& criteria)
{
    switch (tag) {
    case PickerTag::arac_marka:
        // Cleared before any query, so even a popup closed without a choice leaves the model
        // empty.
        criteria.arac_model.clear();
        return true;
    case PickerTag::arac_model:
        // Whitespace-only counts as empty, so the popup does not open.
        return !trim_text(criteria.arac_marka).isEmpty();
    case PickerTag::tdrk:
    case PickerTag::ana_urun_grubu:
        return true;
    case PickerTag::alt_urun_grubu1:
        return !trim_text(criteria.ana_urun_grubu).isEmpty();
    case PickerTag::alt_urun_grubu2:
        return !trim_text(criteria.ana_urun_grubu).isEmpty()
            && !trim_text(criteria.alt_urun_grubu1).isEmpty();
    }
    // Reached only for a value outside the enum, such as static_cast<PickerTag>(7), and opens
    // nothing.
    return false;
}

PickerPopupQuery picker_popup_query(PickerTag tag, const CatalogueCriteria& criteria)
{
    // Shared parameter name, bound to QString() by every statement that compares against :d_bos.
    const QString bos = QStringLiteral("d_bos");
    switch (tag) {
    case PickerTag::arac_marka:
        return { QStringLiteral("select DISTINCT marka from tb_kart_memory_stok_araclar where "
                                "ifnull(marka,\"\")<>\"\" order by marka"),
            {}, QStringLiteral("marka") };
    case PickerTag::arac_model:
        // The value is bound untrimmed, while prepare_picker_popup tested it trimmed.
        return { QStringLiteral("select DISTINCT ortak_model_adi from tb_kart_memory_stok_araclar where "
                                "marka=:d_marka order by ortak_model_adi"),
            { { QStringLiteral("d_marka"), criteria.arac_marka } }, QStringLiteral("ortak_model_adi") };
    case PickerTag::tdrk:
        return { QStringLiteral("select tedarikci from tedarikciler order by tedarikci"), {},
            QStringLiteral("tedarikci") };
    case PickerTag::ana_urun_grubu:
        return { QStringLiteral(
                     "select DISTINCT grubu from tb_kart_memory_stok where grubu<>:d_bos order by grubu"),
            { { bos, QString() } }, QStringLiteral("grubu") };
    case PickerTag::alt_urun_grubu1:
        return { QStringLiteral("select DISTINCT ozel1 from tb_kart_memory_stok where grubu=:d_grubu and "
                                "ozel1<>:d_bos order by ozel1"),
            { { QStringLiteral("d_grubu"), criteria.ana_urun_grubu }, { bos, QString() } },
            QStringLiteral("ozel1") };
    case PickerTag::alt_urun_grubu2:
        return { QStringLiteral("select DISTINCT ozel2 from tb_kart_memory_stok where grubu=:d_grubu and "
                                "ozel1=:d_ozel1 and ozel2<>:d_bos order by ozel2"),
            { { QStringLiteral("d_grubu"), criteria.ana_urun_grubu },
                { QStringLiteral("d_ozel1"), criteria.alt_urun_grubu1 }, { bos, QString() } },
            QStringLiteral("ozel2") };
    }
    // A tag outside the enum gets an empty statement and value column.
    return {};
}

int picker_items_per_column(PickerTag tag)
{
    // For example, 40 tdrk values give 26 in column 0 and 14 in column 1.
    return tag == PickerTag::tdrk ? 26 : 16;
}

bool picker_item_starts_column(int index, PickerTag tag)
{
    // Index 0 never starts a column; with 16 per column the breaks fall at 16, 32 and so on.
    return index > 0 && index % picker_items_per_column(tag) == 0;
}

void apply_picked_value(CatalogueCriteria& criteria, PickerTag tag, const QString& caption)
{
    // Cleared for every tag before the row is written.
    criteria.oem_no.clear();
    switch (tag) {
    case PickerTag::arac_marka:
        // A new arac_marka clears the model, which belongs to the old one.
        criteria.arac_model.clear();
        criteria.arac_marka = caption;
        break;
    case PickerTag::arac_model:
        criteria.arac_model = caption;
        break;
    case PickerTag::tdrk:
        criteria.tdrk = caption;
        break;
    case PickerTag::ana_urun_grubu:
        criteria.ana_urun_grubu = caption;
        // A new group clears both sub-groups, and a new sub-group 1 below clears only sub-group 2.
        criteria.alt_urun_grubu1.clear();
        criteria.alt_urun_grubu2.clear();
        break;
    case PickerTag::alt_urun_grubu1:
        criteria.alt_urun_grubu1 = caption;
        criteria.alt_urun_grubu2.clear();
        break;
    case PickerTag::alt_urun_grubu2:
        criteria.alt_urun_grubu2 = caption;
        break;
    }
}
