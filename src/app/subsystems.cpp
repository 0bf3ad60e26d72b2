/*
 * Fills the Parts table that Tfiyat_ogrenme runs through runPart: each entry is a lambda taking
 * the window and reaching its basket, page context, customer methods or report tabs. Dialogs take
 * the application's active window as parent, and the poll and the arrival check act back on the
 * window they were given.
 */
#include "subsystems.h"

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_history_dialog.h"
#include "basket/sales_rep_customers.h"
#include "basket/tplasiyer_sepeti.h"
#include "catalogue/report_tab_page.h"
#include "common/browser_pane.h"
#include "common/failure_funnel.h"
#include "followups/arrival_check.h"
#include "followups/message_popups.h"
#include "followups/tcari_bilgiler.h"

#include <QApplication>

Tfiyat_ogrenme::Parts program_window_parts()
{
    Tfiyat_ogrenme::Parts parts;
    parts.open_basket_table = [](Tfiyat_ogrenme& window) { window.basket()->sepet()->open(); };
    parts.reload_basket = [](Tfiyat_ogrenme& window) { window.basket()->reload_basket(); };
    // When the choice dialog returns no value, the window keeps its current customer.
    parts.choose_customer = [](Tfiyat_ogrenme& window) {
        if (const std::optional<qint64> chosen
            = a_bayi_secimiExecute(window.pageContext(), QApplication::activeWindow()))
            window.takeUpChosenCustomer(*chosen);
    };
    parts.sales_rep_baskets = [](Tfiyat_ogrenme& window) {
        // A null list connects nothing; otherwise the connection has the window as context, so it
        // ends when the window goes.
        if (Tplasiyer_sepeti* list
            = a_plasiyer_sepetiExecute(window.pageContext(), QApplication::activeWindow()))
            connect_guarded(list, &Tplasiyer_sepeti::customerChosen, &window,
                [&window](qint64 artis) { window.takeUpBasketCustomer(artis); });
    };
    parts.order_history = [](Tfiyat_ogrenme& window) {
        OrderHistoryDialog::execute(window.pageContext(), window.basket(), QApplication::activeWindow());
    };
    parts.poll_messages = [](Tfiyat_ogrenme& window) {
        // A poll that finds messages can bring the window forward through this callback.
        poll_server_messages(window.pageContext(), [&window] { window.bringToFront(); });
    };
    parts.customer_details = [](Tfiyat_ogrenme& window) {
        Tcari_bilgiler::execute(window.pageContext(), QApplication::activeWindow());
    };
    parts.arrival_check = [](Tfiyat_ogrenme& window) {
        // The clock is stopped while the check runs, so it cannot fire again under an open dialog;
        // restartArrivalClock then counts from zero, and for sales representatives it stays
        // stopped.
        window.setArrivalClock(false);
        if (const std::optional<QString> address = dxfTimer1EndOfTime(window.pageContext(), &window))
            window.reportTab(ReportTab::Firsat)->pane()->navigate(*address);
        window.restartArrivalClock();
    };
    return parts;
}
