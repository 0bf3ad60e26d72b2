/*
 * Gates the two customer windows of a sales representative on the session. Both give nothing
 * outside a representative's session. The dealer list also needs the session's permission to see
 * customers.
 */
#include "sales_rep_customers.h"

#include "basket/dealer_list_statements.h"
#include "basket/tbayi_listesi.h"
#include "basket/tplasiyer_sepeti.h"
#include "common/dialog_helpers.h"
#include "session/session_state.h"

std::optional<qint64> a_bayi_secimiExecute(PageContext page, QWidget* parent)
{
    const SessionState& s = page.session;
    if (!s.is_sales_rep)
        return std::nullopt;
    // Without that permission a refusal message is shown and no customer is chosen.
    if (!may_see_customer_list(s.carilerini_gorebilsinmi)) {
        show_message(customer_choice_messages::list_refused());
        return std::nullopt;
    }
    return Tbayi_listesi::choose_customer(page, parent);
}

Tplasiyer_sepeti* a_plasiyer_sepetiExecute(PageContext page, QWidget* parent)
{
    if (!page.session.is_sales_rep)
        return nullptr;
    return Tplasiyer_sepeti::open_window(page, parent);
}
