#pragma once

#include "common/page_context.h"

#include <QString>
#include <optional>

class Basket;
class DetailTabs;
class ResultGridView;
class Tstok_analizi;
class QWidget;

// The stock a follow-up works on: the focused row of a result grid.
struct FocusedStock
{
    qint64 artis = 0;
    QString stok_kodu;
    QString urun_adi;
    QString tedarikci;
};

// The focused row of the grid; nothing when its dataset is closed or empty.
std::optional<FocusedStock> focused_stock(const ResultGridView* grid);

// The actions below run their statements on the context's connection for the context's session.

// "Bu Stoğu Takip Et" (BuStouTakipEt2Click on the catalogue grid, BuStouTakipEt1Click on the
// equivalents): asks for the quantity ("Takip Edilecek Miktar") and stores the waiting row.
void track_stock(const ResultGridView* grid, const PageContext& context, QWidget* parent);
// "Haftalık Sipariş Listesine Ekle": asks for the quantity ("Haftalık Sipariş") and notes the
// item on the current customer's weekly list.
void add_to_weekly_list(const ResultGridView* grid, const PageContext& context, QWidget* parent);
// "Ürün Hakkında Bilgi Paylaşımı": the note dialog for the focused item.
void share_product_note(const ResultGridView* grid, const PageContext& context, QWidget* parent);

// The popup items of both result grids enabled and connected to the above.
void attach_followup_popups(DetailTabs* tabs, const PageContext& context, QWidget* window);

// "Haftalık Sipariş Listesini Sepete Aktar" of the page viewer (cxButton3Click): moves the
// current customer's weekly list into the basket given and loads the page again. Works with the
// viewer's own connection and session.
void weekly_list_to_basket(Tstok_analizi& viewer, Basket& basket);

// Sales representative's "Stok" menu: who bought a stock last; the customers with weekly rows.
// Both do nothing for a customer's login.
void a_stogu_kimler_almisExecute(const PageContext& context, QWidget* parent);
void a_haftalik_siparisi_olan_musterilerExecute(const PageContext& context, QWidget* parent);
