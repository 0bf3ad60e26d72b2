/*
 * Turns the focused row of a catalogue or equivalents grid into follow-up work: tracking a stock,
 * noting it on the weekly order list, or writing a product note. focused_stock reads the row into
 * a FocusedStock. Each action returns at once when there is no row or when the quantity dialog
 * gives 0; otherwise it builds its statement with followup_statements and runs it on the context's
 * connection. attach_followup_popups wires six named popup items, three per grid, to these
 * actions. The remaining functions move the weekly list into the basket and open the sales
 * representative's list dialogs, which a session without is_sales_rep never reaches.
 */
#include "followup_actions.h"

#include "basket/basket.h"
#include "basket/tmiktar_degistirme.h"
#include "catalogue/catalogue_result_model.h"
#include "catalogue/detail_tabs.h"
#include "catalogue/result_grid_view.h"
#include "catalogue/tstok_analizi.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "data/query.h"
#include "followups/followup_statements.h"
#include "followups/thaftalik_siparisi_olan_musteri_listesi.h"
#include "followups/tmusterinin_aldigi_stok.h"
#include "followups/tyeni_stok_aciklama_girisi.h"
#include "followups/weekly_move.h"
#include "session/session_state.h"

#include <QAction>
#include <QDate>

std::optional<FocusedStock> focused_stock(const ResultGridView* grid)
{
    if (!grid)
        return std::nullopt;
    const CatalogueResultModel* rows = grid->model();
    const int row = grid->focusedRow();
    // A missing model, an empty one or no focused row (-1) gives nothing, so every action below
    // can simply return when it gets no stock.
    if (!rows || rows->isEmpty() || row < 0)
        return std::nullopt;
    FocusedStock stock;
    stock.artis = rows->integer(row, QStringLiteral("artis"));
    stock.stok_kodu = rows->text(row, QStringLiteral("stok_kodu"));
    stock.urun_adi = rows->text(row, QStringLiteral("urun_adi"));
    stock.tedarikci = rows->text(row, QStringLiteral("tedarikci"));
    return stock;
}

namespace {

// The quantity dialog in `mode`; 0 when nothing was confirmed.
double ask_quantity(const QString& mode, const QString& caption, QWidget* parent)
{
    // A cancelled dialog gives no value, which becomes 0. Callers treat 0 as "do nothing", so a
    // confirmed quantity of 0 is dropped the same way. The dialog starts at 0.
    return Tmiktar_degistirme::execute(mode, caption, 0, parent).value_or(0);
}

} // namespace

void track_stock(const ResultGridView* grid, const PageContext& context, QWidget* parent)
{
    const std::optional<FocusedStock> stock = focused_stock(grid);
    if (!stock)
        return;
    const double quantity
        = ask_quantity(QStringLiteral("Takip"), QStringLiteral("Takip Edilecek Miktar"), parent);
    if (quantity == 0)
        return;
    const SessionState& st = context.session;
    Query insert(context.connection);
    // The customer and the stock go in by their row keys. The date is the program's local date at
    // the moment of insertion.
    insert.setSql(tracking_insert_statement(st.cari_artis, st.unvani, stock->artis, stock->urun_adi,
        QDate::currentDate(), stock->stok_kodu, quantity));
    insert.execSql();
    show_message(stock->stok_kodu.trimmed() + QStringLiteral(" Kodlu Stok Takibe Alındı !"));
}

void add_to_weekly_list(const ResultGridView* grid, const PageContext& context, QWidget* parent)
{
    const std::optional<FocusedStock> stock = focused_stock(grid);
    if (!stock)
        return;
    const double quantity
        = ask_quantity(QStringLiteral("Haftalık"), QStringLiteral("Haftalık Sipariş"), parent);
    if (quantity == 0)
        return;
    const SessionState& st = context.session;
    Query insert(context.connection);
    // This row is keyed by customer code, not by the row key that tracking uses. It carries the
    // session's outside representative code, which weekly_rep_list_statement later filters on.
    insert.setSql(weekly_insert_statement(st.cari_kodu, stock->stok_kodu, quantity, st.dis_plasiyer_kodu));
    insert.execSql();
    show_message(
        stock->stok_kodu.trimmed() + QStringLiteral(" Kodlu Stok Haftalık Siparişler Listesine Aktarıldı !"));
}

void share_product_note(const ResultGridView* grid, const PageContext& context, QWidget* parent)
{
    const std::optional<FocusedStock> stock = focused_stock(grid);
    if (!stock)
        return;
    // The dialog is created on the heap and is not deleted here.
    auto* dialog = new Tyeni_stok_aciklama_girisi(context, parent);
    dialog->setStock(stock->stok_kodu, stock->tedarikci, stock->urun_adi);
    dialog->showModalNote();
}

void attach_followup_popups(DetailTabs* tabs, const PageContext& context, QWidget* window)
{
    struct Item
    {
        ResultGridView* grid;
        const char* name;
        void (*run)(const ResultGridView*, const PageContext&, QWidget*);
    };
    // Suffix 1 names the item on the catalogue grid and suffix 2 the item on the equivalents grid;
    // the same three actions serve both grids.
    const Item items[] = {
        { tabs->catalogueGrid(), "BuStoguTakipEt1", &track_stock },
        { tabs->equivalentsGrid(), "BuStoguTakipEt2", &track_stock },
        { tabs->catalogueGrid(), "HaftalikSiparisListesineEkle1", &add_to_weekly_list },
        { tabs->equivalentsGrid(), "HaftalikSiparisListesineEkle2", &add_to_weekly_list },
        { tabs->catalogueGrid(), "UrunHakkindaBilgiPaylasimi1", &share_product_note },
        { tabs->equivalentsGrid(), "UrunHakkindaBilgiPaylasimi2", &share_product_note },
    };
    for (const Item& item : items) {
        QAction* action = item.grid->popupAction(QString::fromLatin1(item.name));
        // A grid that lacks one named item only loses that item; the others are still enabled and
        // connected.
        if (!action)
            continue;
        action->setEnabled(true);
        ResultGridView* grid = item.grid;
        // The grid, the function pointer, the context and the window are copied into each lambda,
        // because items ends with this function while the slots live on.
        const auto run = item.run;
        connect_guarded(
            action, &QAction::triggered, grid, [grid, run, context, window] { run(grid, context, window); });
    }
}

void weekly_list_to_basket(Tstok_analizi& viewer, Basket& basket)
{
    const PageContext& context = viewer.pageContext();
    // moved.read counts the rows read from the weekly list and moved.moved counts those that
    // entered the basket. For example, read 5 and moved 3 shows "2 Kalem Sepete Aktarılamadı…".
    const WeeklyMoveResult moved
        = move_weekly_list_into_basket(basket, context.connection, context.session.cari_kodu);
    if (moved.read == 0)
        show_message(QStringLiteral("Aktarılacak Veri Bulunamadı !"));
    else if (moved.moved < moved.read)
        show_message(QStringLiteral("%1 Kalem Sepete Aktarılamadı, Haftalık Sipariş Listesinde Duruyor !")
                         .arg(moved.read - moved.moved));
    // The page is loaded again in every case, including when nothing was read.
    viewer.reloadPage();
}

void a_stogu_kimler_almisExecute(const PageContext& context, QWidget* parent)
{
    // A login that is not a sales representative's returns here without opening anything.
    if (!context.session.is_sales_rep)
        return;
    auto* dialog = new Tmusterinin_aldigi_stok(context, parent);
    dialog->showModalSearch();
}

void a_haftalik_siparisi_olan_musterilerExecute(const PageContext& context, QWidget* parent)
{
    if (!context.session.is_sales_rep)
        return;
    auto* dialog = new Thaftalik_siparisi_olan_musteri_listesi(context, parent);
    dialog->showModalList();
}
