#pragma once

#include "basket/basket_line.h"
#include "basket/order_commit.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Basket;
class Connection;
struct SessionState;

// What "Gönder" needs from the "Sepet" page and the dialogs. Every member must be set.
struct OrderSubmissionPorts
{
    // 0-based position of the chosen item of "Sevkiyat Türü"; -1 when none is chosen.
    std::function<int()> shipping_type;
    // 0-based position of the chosen item of "Sevkiyat Önemi" (0 "Normal", 1 "Acil").
    std::function<int()> shipping_priority;
    // The note memo's text, and emptying it.
    std::function<QString()> note;
    std::function<void()> clear_note;
    // The message dialog and the error report window.
    std::function<void(const QString&)> show_message;
    std::function<void(const QString&)> show_error_report;
    // Makes the column of `field` the basket grid's focused column (on the table's current
    // line) and gives the grid the focus.
    std::function<void(BasketField field)> focus_grid_column;
    // The local clock.
    std::function<QDateTime()> now;
};

// "Gönder" (`a_gonderExecute`): the basket lines marked for sending become one order on the
// server, a header in `siparis` and one row per line in `siparis_detay`; the sent lines leave
// the basket and their mirror rows, the lines marked "H" stay.
//
// Refusals (empty basket, no shipping type, nothing to send, a line without product name or
// quantity) leave basket and server as they are, except that the clean-up pass drops lines
// without a stock code (with their mirror rows) first.
//
// A basket whose mirror is in doubt (a mirror write whose fate is unknown) is rebuilt from the
// mirror before anything else, so the order is made of the lines the server holds.
//
// The order is written in one transaction: header, the key of the header, the lines, the
// history row and the deletion of the sent lines' mirror rows (by their keys: a line added
// meanwhile on the customer's other workstation, or by a representative, stays). A failure
// before the commit leaves nothing of it on the server and the basket as it was. A link lost
// during the commit leaves the order's fate unknown: the submission reconnects and asks the
// server whether the header it wrote is there (the mirror rows went with the same commit),
// tells the dealer which it was and, when the order went through, rebuilds the basket from
// the mirror. When even that
// cannot be found out (the server stays out of reach), the order stays pending and the next
// "Gönder" finds out first, without sending anything, so the same lines never go twice.
//
// Everything runs on the connection given, on the GUI thread. Server failures other than those
// above are not caught and reach the caller (the application-wide handler).
class OrderSubmission final
{
public:
    // The order is written on `connection` for the customer of `session` (read at each send).
    OrderSubmission(
        Connection& connection, const SessionState& session, Basket& basket, OrderSubmissionPorts ports);

    void a_gonderExecute();

    // Replaces the local clock (tests of whole windows, whose ports the page made).
    void setClock(std::function<QDateTime()> now) { m_ports.now = std::move(now); }

    // An order whose commit lost the link and whose fate is not known yet.
    bool hasPendingOrder() const { return m_commit.isPending(); }
    qint64 pendingOrderId() const { return m_commit.pendingOrderId(); }

    // The statements run since the last clearLog(), in order.
    const QStringList& log() const { return m_log; }
    void clearLog() { m_log.clear(); }

private:
    // Steps 4 and 5's input: drops lines without a stock code; returns whether a line is marked.
    bool cleanUp();
    // Step 6: false when a line lacks its product name or quantity (after the report).
    bool checkLines();
    // Steps 7 to 13.
    void send();
    // Tells the dealer what became of the order; a sent one empties the basket.
    void tell(const OrderFate& fate);
    // Step 13: the basket rebuilt from the mirror, the note emptied.
    void rebuildBasket();
    void exec(const QString& sql);

    Connection& m_connection;
    const SessionState& m_session;
    Basket& m_basket;
    OrderSubmissionPorts m_ports;
    QStringList m_log;
    OrderCommit m_commit;
};
