#include "sales_rep_customers.h"

#include "basket/dealer_list_statements.h"
#include "basket/tbayi_listesi.h"
#include "basket/tplasiyer_sepeti.h"
#include "common/dialog_helpers.h"
#include "session/session_state.h"

bool a_bayi_secimiExecute(PageContext page, Basket& basket, QWidget* parent)
{
    const SessionState& s = page.session;
    const qint64 remembered = s.cari_artis;
    if (!s.is_sales_rep)
        return false;
    if (!may_see_customer_list(s.carilerini_gorebilsinmi)) {
        show_message(customer_choice_messages::list_refused());
        return false;
    }
    Tbayi_listesi::choose_customer(page, basket, parent);
    return s.cari_artis != remembered;
}

Tplasiyer_sepeti* a_plasiyer_sepetiExecute(PageContext page, Basket& basket, QWidget* parent)
{
    if (!page.session.is_sales_rep)
        return nullptr;
    return Tplasiyer_sepeti::open_window(page, basket, parent);
}
