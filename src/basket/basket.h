#pragma once

#include "basket/basket_pricing.h"
#include "basket/basket_statements.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class BasketTable;
class Connection;
class Query;
struct SessionState;

// Whether a line stored in the basket gets a mirror row of its own.
enum class MirrorRow
{
    Create,
    Keep
};
// A basket line's "Gönder" tick (gonderilsinmi).
enum class SendMark
{
    Marked,
    Unmarked
};
// The letter a line keeps for its tick: "E" or "H".
QString send_mark_letter(SendMark mark);

// The basket: the table `sepet` with its mirror rows in siparis_listesi, the five sub-totals,
// and the operations that price, change, delete and reload lines. Everything runs on the
// connection it is given, on the GUI thread; server failures are not caught here and reach the caller,
// except that the basket notes when it can no longer vouch for its mirror (below).
//
// The mirror in doubt. A line must never look saved when the server may not hold it: when the
// mirror row of a new line cannot be created (or its key cannot be read), the line leaves the
// basket before the failure goes on; when a re-price, a send mark or a key read fails, the
// line keeps what it shows. In every such case the basket counts as in doubt until it is next
// rebuilt from the mirror, which reloadIfInDoubt() does before the basket is shown or added to
// again.

class Basket final : public QObject
{
    Q_OBJECT

public:
    // The statements run on `connection` for the customer of `session` (read at each use).
    Basket(Connection& connection, const SessionState& session, QObject* parent = nullptr);
    ~Basket() override;

    BasketTable* sepet() const { return m_sepet; }
    const BasketTotals& totals() const { return m_totals; }

    // The session values the statements use; those of the session given unless set (tests).
    void setSessionSource(std::function<BasketSession()> source) { m_sessionSource = std::move(source); }
    BasketSession session() const;

    // Prices `stokKodu` for `quantity` and stores it as a line (a placeholder line, stok_artis
    // -1, at the cursor is filled in place; otherwise the line is appended). MirrorRow::Create
    // (mode "H"): a new line that also gets its mirror row; MirrorRow::Keep ("E"): its mirror
    // row exists or is not wanted. `send` is the line's "Gönder" tick (gonderilsinmi "E" or
    // "H"). A stock the server does not price adds nothing. A quantity of 0 is priced as 0 and
    // stored as 1.
    void fill_basket_line(
        const QString& stokKodu, MirrorRow mirror, double quantity, double cepteki, int artis, SendMark send);
    // New lines for several stocks at once, the way fill_basket_line makes one in mode "H"
    // (cepteki 0, artis from the mirror, gonderilsinmi "E"), appended in the given order: the
    // stocks are priced together and their mirror rows written by one call, in one server
    // transaction. Returns, per stock, whether it became a line (the server prices it). When
    // the mirror rows cannot be written the new lines leave the basket before the failure goes
    // on (the basket is then in doubt, as with one line).
    QList<bool> fill_basket_lines(const QList<std::pair<QString, double>>& stocks);
    // Prices the current line's stock again for `quantity` and overwrites the line (artis and
    // isk6 stay, gonderilsinmi becomes "E"), then updates its mirror row. The totals are the
    // caller's.
    void reprice_basket_line(const QString& stokKodu, double quantity);
    // Recomputes the five sub-totals; the current line stays where it is.
    void refresh_basket_totals();
    // Empties the basket and rebuilds it from the current customer's mirror rows, in the
    // server's order. Rows whose stock the server no longer prices are skipped (their mirror
    // rows stay). The line that had the focus has it again (find_focused_line); a basket
    // without one ends on its last line.
    void reload_basket();
    // The table emptied (closed and opened again) for another customer; the mirror rows stay.
    void startEmpty();

    // Deletes a line; its mirror row goes first (sepetBeforeDelete).
    void deleteLine(int row);
    // The "Gönder" tick of a line changed: the mirror row follows, then the totals.
    void sendMarkChanged(int row);
    // The change-mark check when the "Sepet" page becomes active.
    void checkChangeMarks();
    // The customer-mark check of the "Sepet" button and menu item.
    void checkCustomerMarks();

    bool mirrorInDoubt() const { return m_mirrorInDoubt; }
    // Someone else's write around the basket failed (a rolled-back move of lines): the basket
    // is rebuilt from the mirror before it is next shown or added to.
    void markMirrorInDoubt() { m_mirrorInDoubt = true; }
    // Rebuilds the basket when its mirror is in doubt; returns whether it did.
    bool reloadIfInDoubt();

    // The statements run since the last clearLog(), in order (tests and the benchmark).
    const QStringList& log() const { return m_log; }
    void clearLog() { m_log.clear(); }

signals:
    void totalsChanged();
    // A line was filled: the grid's focused column becomes the stock code's.
    void stockCodeColumnRequested();

private:
    // Runs the pricing statement with the wait frame; null when nothing came back.
    std::unique_ptr<class ResultSet> price(
        const BasketSession& session, const QString& stokKodu, double quantity);
    int storePricedLine(
        const ResultSet& priced, double quantity, double cepteki, int artis, const QString& gonderilsinmi);
    void createMirrorRow(const BasketSession& session, int row);
    void sepetBeforeDelete(const BasketLine& line);
    int countMarks(const QString& sql);
    void run(Query& query);
    qint64 exec(Query& query);

    Connection& m_connection;
    const SessionState& m_session;
    BasketTable* m_sepet;
    BasketTotals m_totals;
    std::unique_ptr<Query> m_query;
    std::unique_ptr<Query> m_reloadQuery;
    std::function<BasketSession()> m_sessionSource;
    QStringList m_log;
    bool m_mirrorInDoubt = false;
};
