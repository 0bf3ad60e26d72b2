#include "subsystems.h"

#include "app/tfiyat_ogrenme.h"
#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_history_dialog.h"
#include "basket/sales_rep_customers.h"
#include "catalogue/tstok_analizi.h"
#include "followups/arrival_check.h"
#include "followups/followup_actions.h"
#include "followups/message_popups.h"
#include "followups/tcari_bilgiler.h"

#include <QApplication>

void install_subsystem_hooks()
{
    Tfiyat_ogrenme::Hooks& h = Tfiyat_ogrenme::hooks();
    h.open_basket_table = [] { program_basket().sepet()->open(); };
    h.reload_basket = [] { program_basket().reload_basket(); };
    h.choose_customer = [] { a_bayi_secimiExecute(QApplication::activeWindow()); };
    h.sales_rep_baskets = [] { a_plasiyer_sepetiExecute(QApplication::activeWindow()); };
    h.order_history = [] { OrderHistoryDialog::execute(&program_basket(), QApplication::activeWindow()); };
    h.poll_messages = [] { poll_server_messages(); };
    h.customer_details = [] { Tcari_bilgiler::execute(QApplication::activeWindow()); };
    h.arrival_check = [] { dxfTimer1EndOfTime(); };
    Tstok_analizi::setWeeklyMove([](Tstok_analizi& viewer) { weekly_list_to_basket(viewer); });
}
