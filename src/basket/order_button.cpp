/*
 * Wires a page's send action to an OrderSubmission, handing it ports that are lambdas over the
 * page, so it reads the shipping choices, the note and the grid only through them. The submission
 * is held by a named child object of the page, which lets attached_order_submission find it again
 * and ties the submission's life and the action's connection to the page.
 */
#include "order_button.h"

#include "basket/basket_grid.h"
#include "basket/basket_page.h"
#include "basket/basket_table.h"
#include "basket/note_memo.h"
#include "basket/order_submission.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <memory>

namespace {

// The submission as a child of the page.
class OrderSubmissionOwner final : public QObject
{
public:
    OrderSubmissionOwner(std::unique_ptr<OrderSubmission> submission, QObject* parent)
        : QObject(parent)
        , m_submission(std::move(submission))
    {
        setObjectName(QStringLiteral("order_submission"));
    }
    OrderSubmission* submission() const { return m_submission.get(); }

private:
    std::unique_ptr<OrderSubmission> m_submission;
};

// The 0-based position of the checked item of a radio group; -1 when none is checked.
int checkedPosition(const QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked())
            return i;
    return -1;
}

} // namespace

OrderSubmission* attach_order_submission(BasketPage& page)
{
    BasketPage* p = &page;
    OrderSubmissionPorts ports;
    ports.shipping_type = [p] { return checkedPosition(p->sevkiyat_turu()); };
    // A missing priority choice counts as the first one (0), while a missing shipping type goes on
    // as -1.
    ports.shipping_priority = [p] { return qMax(0, checkedPosition(p->sevkiyat_onemi())); };
    ports.note = [p] { return p->orderNote()->toPlainText(); };
    ports.clear_note = [p] { p->orderNote()->clear(); };
    ports.show_message = [](const QString& text) { show_message(text); };
    ports.show_error_report = [p](const QString& text) { show_error_report(p->pageContext().session, text); };
    ports.focus_grid_column = [p](BasketField field) {
        BasketGrid* grid = p->grid();
        grid->focusColumn(BasketTable::columnOf(field));
        grid->setFocus(Qt::OtherFocusReason);
    };
    ports.now = [] { return QDateTime::currentDateTime(); };

    // Parenting the owner to the page makes Qt delete it, and with it the submission, when the
    // page goes.
    auto* owner = new OrderSubmissionOwner(std::make_unique<OrderSubmission>(page.pageContext().connection,
                                               page.pageContext().session, *page.basket(), std::move(ports)),
        &page);
    OrderSubmission* submission = owner->submission();
    QAction* action = page.a_gonder();
    // The owner is the connection's context, so the slot is disconnected once the owner is
    // destroyed; the send itself runs inside guarded.
    QObject::connect(action, &QAction::triggered, owner,
        [submission] { guarded([submission] { submission->a_gonderExecute(); }); });
    action->setEnabled(true);
    return submission;
}

OrderSubmission* attached_order_submission(const BasketPage& page)
{
    // Only direct children named "order_submission" are searched; dynamic_cast gives null for
    // another kind of object with that name.
    const auto* owner = dynamic_cast<const OrderSubmissionOwner*>(
        page.findChild<QObject*>(QStringLiteral("order_submission"), Qt::FindDirectChildrenOnly));
    return owner ? owner->submission() : nullptr;
}
