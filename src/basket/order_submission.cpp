/*
 * Carries out the basket's send action, from its checks to the final report. a_gonderExecute first
 * settles any order still pending, then runs the refusals, cleanUp and checkLines over the basket
 * table. send writes the order through exec inside a transaction that is retried on conflict, and
 * hands the commit to OrderCommit. tell turns the resulting OrderFate into a message and, when the
 * order reached the server, calls rebuildBasket. m_log is shared with m_commit, so statements from
 * both land in one list in the order they ran.
 */
#include "order_submission.h"

#include "basket/basket.h"
#include "basket/basket_table.h"
#include "basket/order_commit.h"
#include "basket/order_statements.h"
#include "common/scoped_wait_frame.h"
#include "common/server_helpers.h"
#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "data/transaction.h"
#include "session/session_state.h"

namespace {

using F = BasketField;

} // namespace

// m_commit is given a reference to m_log. That reference is only valid because m_log is declared
// before m_commit and is therefore constructed first.
OrderSubmission::OrderSubmission(
    Connection& connection, const SessionState& session, Basket& basket, OrderSubmissionPorts ports)
    : m_connection(connection)
    , m_session(session)
    , m_basket(basket)
    , m_ports(std::move(ports))
    , m_commit(connection, m_log)
{ }

void OrderSubmission::exec(const QString& sql)
{
    // Each statement is logged before it runs, so a statement that throws is still the last entry
    // in the log.
    m_log << sql;
    Query q(m_connection);
    q.setSql(sql);
    q.execSql();
}

void OrderSubmission::a_gonderExecute()
{
    // an earlier order's fate comes first: nothing is sent before it is known
    if (m_commit.isPending()) {
        // While an earlier order is pending, this press only reports that order's fate and sends
        // nothing.
        tell(m_commit.findOut());
        return;
    }

    // a basket whose mirror is in doubt is rebuilt first: the order is made of what the
    // server holds, and the sent lines' mirror rows are found by their real keys
    m_basket.reloadIfInDoubt();

    BasketTable& sepet = *m_basket.sepet();
    if (!sepet.hasLines()) {
        m_ports.show_message(order_messages::empty_basket());
        return;
    }
    if (m_ports.shipping_type() < 0) {
        m_ports.show_message(order_messages::choose_shipping_type());
        return;
    }
    // After 18:00 the code only warns; the send carries on.
    if (m_ports.now().time().hour() >= 18)
        m_ports.show_message(order_messages::after_six_pm());

    // cleanUp runs before the empty-order test, so a basket holding only lines without a stock
    // code counts as empty.
    const bool marked = cleanUp();
    if (sepet.lineCount() == 0 || (sepet.lineCount() == 1 && sepet.line(0).integer(F::stok_artis) == 0)) {
        m_ports.show_message(order_messages::empty_order());
        return;
    }
    if (!marked) {
        m_ports.show_message(order_messages::nothing_marked());
        return;
    }
    if (!checkLines())
        return;
    send();
}

bool OrderSubmission::cleanUp()
{
    BasketTable& sepet = *m_basket.sepet();
    bool marked = false;
    {
        // The guards live in this block so that they are released before the totals are refreshed.
        BasketTable::ControlsDisabled detached(sepet);
        const ScopedWaitFrame wait(m_connection);
        int row = 0;
        while (row < sepet.lineCount()) {
            const BasketLine& line = sepet.line(row);
            if (trim_text(line.text(F::stok_kodu)).isEmpty()) {
                // its mirror row goes first; then the walk starts again at the first line
                sepet.remove(row);
                // Example with lines A, blank, B: the blank at row 1 is removed, the walk restarts
                // at A, and then B is checked. A removed line never sets marked, because the
                // marking test comes after the removal check.
                row = 0;
                continue;
            }
            if (order_line_is_marked(line))
                marked = true;
            ++row;
        }
    }
    m_basket.refresh_basket_totals();
    return marked;
}

bool OrderSubmission::checkLines()
{
    BasketTable& sepet = *m_basket.sepet();
    std::optional<std::pair<int, F>> offending;
    QString text;
    {
        BasketTable::ControlsDisabled detached(sepet);
        // The loop stops at the first offending row. A line that lacks both its name and its
        // quantity reports the name.
        for (int row = 0; row < sepet.lineCount() && !offending; ++row) {
            const BasketLine& line = sepet.line(row);
            if (trim_text(line.text(F::urun_adi)).isEmpty()) {
                offending = { row, F::urun_adi };
                text = order_messages::missing_product_name();
            } else if (line.number(F::miktar) == 0) {
                offending = { row, F::miktar };
                text = order_messages::missing_quantity();
            }
        }
    }
    if (!offending)
        return true;
    // The row is made current first, because focus_grid_column works on the table's current line.
    sepet.setCurrentRow(offending->first);
    m_ports.show_error_report(text);
    m_ports.focus_grid_column(offending->second);
    return false;
}

void OrderSubmission::send()
{
    const SessionState& s = m_session;
    BasketTable& sepet = *m_basket.sepet();
    // The header is built once, outside the retry, so a retried attempt writes the same header and
    // totals. orderId is assigned again on each attempt.
    const OrderHeader header = order_header(
        s, m_ports.shipping_type(), m_ports.shipping_priority(), m_ports.note(), m_basket.totals());
    qint64 orderId = 0;
    OrderFate fate;
    // a conflict that rolled the whole order back sends it again (run_with_conflict_retry)
    const bool written = run_with_conflict_retry([&] {
        // Held in an optional so that it is constructed inside the try, where a link lost while
        // starting the transaction is caught like any other loss.
        std::optional<Transaction> transaction;
        try {
            m_log << QStringLiteral("start transaction");
            transaction.emplace(m_connection);
            exec(order_header_statement(header));
            m_log << QStringLiteral("trigger_row_key");
            orderId = trigger_row_key(m_connection, QString::fromLatin1(kOrderKeySource), header.cari_artis);
            // A zero key throws here, which ends the attempt before any line or history row is
            // written.
            if (orderId == 0)
                throw Failure(QStringLiteral("EDatabaseError"), order_messages::no_order_key());
            QString lines;
            {
                BasketTable::ControlsDisabled detached(sepet);
                // The lines are read while the grid's controls are detached. The mirror deletion
                // below reads the same sepet.lines(), so both statements cover the same marked
                // lines.
                lines = order_lines_statement(orderId, sepet.lines());
            }
            exec(lines);
            m_log << QStringLiteral("write_history");
            write_history(
                m_connection, m_session, QString::fromUtf8(kOrderHistoryText), QString::number(orderId));
            // exactly the rows of the lines sent: a line added meanwhile elsewhere stays
            const QString mirror = order_mirror_delete_statement(header.cari_kodu, sepet.lines());
            if (!mirror.isEmpty())
                exec(mirror);
        } catch (const DatabaseError& e) {
            // Database errors other than a lost link are rethrown to run_with_conflict_retry and
            // beyond.
            if (!e.isConnectionLoss())
                throw;
            // the transaction went with the link: nothing of the order is on the server
            m_ports.show_message(order_messages::not_sent_after_loss());
            // The attempt ends with false after telling the dealer; fate is not set and the basket
            // keeps its lines.
            return false;
        }

        // The commit sits outside the try, so an error raised during it is not caught by the
        // handler above. Its outcome comes back as the OrderFate that tell reports.
        fate = m_commit.commit(*transaction, orderId, header.cari_artis);
        return true;
    });
    if (written)
        tell(fate);
}

void OrderSubmission::tell(const OrderFate& fate)
{
    // Only Committed and FoundAfterLoss rebuild the basket; after NotCommitted the lines stay in
    // the basket for another send.
    switch (fate.state) {
    case OrderFate::State::Committed:
        m_ports.show_message(order_messages::sent(fate.orderId));
        rebuildBasket();
        break;
    case OrderFate::State::FoundAfterLoss:
        m_ports.show_message(order_messages::sent_after_loss(fate.orderId));
        rebuildBasket();
        break;
    case OrderFate::State::NotCommitted:
        m_ports.show_message(order_messages::not_sent_after_loss());
        break;
    }
}

void OrderSubmission::rebuildBasket()
{
    BasketTable& sepet = *m_basket.sepet();
    // The table is closed and reopened before reload_basket fills it again from the mirror, and
    // the totals are refreshed after the lines are back.
    sepet.close();
    sepet.open();
    m_ports.clear_note();
    m_basket.reload_basket();
    m_basket.refresh_basket_totals();
}
