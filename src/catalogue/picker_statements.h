#pragma once

#include "catalogue/catalogue_criteria.h"
#include "catalogue/catalogue_query_builder.h"

#include <QList>
#include <QPair>
#include <QString>

// Statements of the vehicle and product-group pickers. Pure, like the catalogue query
// builder: the values come in as arguments.

// The vehicle chain of the "Araç" page. Each list query takes the chosen values trimmed and
// writes them as quoted literals.
// Models of a brand: "select model from olusturulan_modeller where marka_artis=
// fn_arac_marka_artis(\"{brand}\") order by model".
QString vehicle_models_statement(const QString& brand);
// Engines of a brand and model (column motor_hacmi).
QString vehicle_engines_statement(const QString& brand, const QString& model);
// Product groups of a brand, model and engine (column grubu).
QString vehicle_product_groups_statement(const QString& brand, const QString& model, const QString& engine);
// Sub-groups of a brand, model and product group, of every engine (column ozel1).
QString vehicle_sub_groups_statement(const QString& brand, const QString& model, const QString& group);
// The search when a sub-group is chosen: every active item of the brand, model, group and
// sub-group (any engine), one per stock code, the best puan_orani first, without row limit.
QString vehicle_chain_search_statement(const QString& brand, const QString& model, const QString& group,
    const QString& subGroup, const QString& passiveSupplierFilter, const StockQueryCustomer& customer);

// The picker popup of the criteria grid's ellipsis buttons. The tag of a menu item names the
// row its value fills.
enum class PickerTag : int
{
    arac_marka = 1,
    arac_model = 2,
    tdrk = 3,
    ana_urun_grubu = 4,
    alt_urun_grubu1 = 5,
    alt_urun_grubu2 = 6,
};

// What a button press does before its query: the brand button empties `arac_model`. Returns
// whether the popup opens: the model button needs a brand, the sub-group 1 button a group,
// the sub-group 2 button a group and a sub-group 1 (each non-empty after trimming).
bool prepare_picker_popup(PickerTag tag, CatalogueCriteria& criteria);

// The popup's query: statement with ":d_" parameters, their values, and the column whose
// values become the menu items.
struct PickerPopupQuery
{
    QString sql;
    QList<QPair<QString, QString>> params;
    QString valueColumn;
};
PickerPopupQuery picker_popup_query(PickerTag tag, const CatalogueCriteria& criteria);

// Values per popup column: 26 for suppliers, 16 otherwise.
int picker_items_per_column(PickerTag tag);
// Whether the menu item at `index` (from 0) starts a new column (a bar break).
bool picker_item_starts_column(int index, PickerTag tag);

// A picked value: `oem_no` is emptied, then the row of the tag gets the caption (a new brand
// empties the model; a new group empties both sub-groups; a new sub-group 1 empties
// sub-group 2).
void apply_picked_value(CatalogueCriteria& criteria, PickerTag tag, const QString& caption);
