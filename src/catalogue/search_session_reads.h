#pragma once

#include <QString>
#include <QStringList>

class Connection;

// What the search page reads once per session or per customer.

// The pick lists of the quick-open row `hizli_acilis`: one item a line, trailing empty lines
// dropped. All empty when the table has no row.
struct SearchPickLists
{
    QStringList araclar; // vehicle brands
    QStringList tedarikciler; // suppliers
    QStringList urun_grubu; // main product groups
};
SearchPickLists read_search_pick_lists(Connection& connection);

// The catalogue's passive-supplier fragment for customer `cariArtis`: the general list
// (pasif_tedarikci_listesi, its commas made " and "), then " and " and the customer's own
// list (fn_cari_pasif_tedarikci_listesi), or the customer's list alone when the general one
// is blank.
QString read_passive_supplier_filter(Connection& connection, qint64 cariArtis);

// The technical catalogue's two addresses in `ayarlar`: the page that signs the user in, then
// the catalogue.
struct TechnicalCatalogueAddresses
{
    QString sign_in; // anasayfa2
    QString catalogue; // anasayfa3
};
TechnicalCatalogueAddresses read_technical_catalogue_addresses(Connection& connection);
