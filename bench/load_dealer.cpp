/*
 * One simulated dealer in the load test. run() sets up a connection under the dealer's own login
 * and repeats session() until the deadline; each session logs in, reads the basket, searches,
 * prices lines into the basket, changes one quantity and sends an order. Every statement goes
 * through timed(), which records its latency in the shared stats or notes its error before
 * rethrowing. A failure ends the session, closes the link and marks the basket in doubt, and the
 * next session reconnects. An order whose commit lost the link stays in m_pending and is looked up
 * by resolvePending() before anything else. After the deadline run() rebuilds the basket from its
 * mirror rows so the checks compare a settled basket.
 */
#include "load_dealer.h"

#include "basket/basket_line.h"
#include "basket/basket_pricing.h"
#include "basket/basket_statements.h"
#include "basket/order_statements.h"
#include "catalogue/catalogue_criteria.h"
#include "catalogue/catalogue_query_builder.h"
#include "catalogue/detail_statements.h"
#include "common/login_flow.h"
#include "data/conflict_retry.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/login_secret.h"
#include "data/result_set.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "load_options.h"
#include "load_stats.h"
#include "session/session_state.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using F = BasketField;

void Dealer::run(Clock::time_point end, const std::atomic<bool>& killed)
{
    m_connection = std::make_unique<Connection>();
    ConnectionSettings s;
    s.host = m_o.host;
    s.port = m_o.port;
    s.database = m_o.database;
    s.user = m_code;
    // Terminal 999 and "1234" here must match what login() sends.
    s.password = login_secret(m_o.appPassword, m_code, 999, QStringLiteral("1234"));
    s.ssl_ca = m_o.ca;
    s.read_timeout = 60;
    s.write_timeout = 60;
    m_connection->setSettings(s);
    while (Clock::now() < end) {
        try {
            session(end);
            m_inDoubt = false;
            // Only the first good session after the kill flag is set is recorded; main measures
            // recovery time from it.
            if (killed.load() && !m_workedAfterKill) {
                m_workedAfterKill = true;
                m_firstGoodAfterKill = Clock::now();
            }
        } catch (const Failure& f) {
            // a server error was counted by its statement; the session ends either way
            m_stats.error(QStringLiteral("sessions ended by a failure"));
            // A DatabaseError was already counted by noteError in timed(). Other failures, such as
            // a refused login, a missing basket key or an order lost with the link, are counted
            // here by their first 60 characters.
            if (!dynamic_cast<const DatabaseError*>(&f))
                m_stats.error(QStringLiteral("client: ") + f.message().left(60));
            // the reconnect question answered yes: a new link, the basket read again
            m_inDoubt = true;
            // Closing a broken link can throw; the error is ignored because the next session opens
            // a new link anyway.
            try {
                m_connection->close();
            } catch (const Failure&) { }
            // The pause keeps a dealer from reconnecting in a tight loop while a node is down.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    // the basket the dealer would see after the failure: rebuilt from its mirror, as the
    // program does when the page opens again (a few tries: the rebuild's own reads can
    // meet a conflict or a lost link too)
    for (int attempt = 0; m_inDoubt && attempt < kReadBackTries; ++attempt) {
        try {
            m_connection->close();
            m_connection->open();
            // The same order as session(): the pending order is looked up first, so m_orders is
            // complete before main checks it.
            if (m_pending)
                resolvePending();
            login();
            reloadBasket();
            m_inDoubt = false;
        } catch (const Failure& f) {
            // Only the last error is kept; it is reported if every try fails.
            m_readBackError = f.message().left(120);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    try {
        m_connection->close();
    } catch (const Failure&) { }
}

// Only successful statements add a timing. A DatabaseError is noted under the kind and rethrown,
// while any other exception passes through with neither.
std::unique_ptr<ResultSet> Dealer::timed(const QString& kind, const QString& sql)
{
    const auto start = Clock::now();
    std::unique_ptr<ResultSet> r;
    try {
        r = m_connection->run(sql);
    } catch (const DatabaseError& e) {
        noteError(kind, e);
        throw;
    }
    m_stats.add(kind, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return r;
}

void Dealer::noteError(const QString& kind, const DatabaseError& e)
{
    // All connection losses of a kind share one key; other errors are keyed by code plus their
    // first 40 characters, so the stats group them by cause.
    m_stats.error(kind + QStringLiteral(": ")
        + (e.isConnectionLoss() ? QStringLiteral("lost link")
                                : QStringLiteral("%1 %2").arg(e.code()).arg(e.message().left(40))));
}

void Dealer::think()
{
    // Uniform over the closed range, for example 200-800 ms.
    std::uniform_int_distribution<int> d(m_o.thinkMin, m_o.thinkMax);
    std::this_thread::sleep_for(std::chrono::milliseconds(d(m_random)));
}

void Dealer::session(Clock::time_point end)
{
    // The link is reopened only after a failure has closed it; the time the open takes is recorded
    // under "connect".
    if (!m_connection->isOpen()) {
        const auto start = Clock::now();
        try {
            m_connection->open();
        } catch (const DatabaseError& e) {
            noteError(QStringLiteral("connect"), e);
            throw;
        }
        m_stats.add(QStringLiteral("connect"),
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    // an order whose commit's fate is unknown is looked up before anything else
    if (m_pending)
        resolvePending();
    login();
    reloadBasket();
    think();

    // the quick search, a word typed letter by letter: a suggestion call per word begun
    const QString word = pick(m_catalogue.words);
    // For the word "BRAKE" the calls are "BRA", "BRAKE", then "BRAKE " followed by the first two
    // letters of another random word.
    for (const QString& typed :
        { word.left(3), word, word + QStringLiteral(" ") + pick(m_catalogue.words).left(2) })
        timed(QStringLiteral("suggest"), quick_suggestion_statement(typed));
    think();

    const StockQueryCustomer customer = stock_query_customer(m_session);
    QList<QPair<qint64, qint64>> found; // artis, grup_id
    // i % 4 cycles through words, code, OEM and vehicle, giving three of each unless the deadline
    // comes first.
    for (int i = 0; i < 12 && Clock::now() < end; ++i) {
        CatalogueSearchInput in;
        in.customer = customer;
        QString kind;
        switch (i % 4) {
        case 0:
            kind = QStringLiteral("search words");
            in.quickSearchText = pick(m_catalogue.words);
            in.searchText = strip_search_symbols(in.quickSearchText);
            break;
        case 1:
            kind = QStringLiteral("search code");
            in.criteria.stok_kodu = pick(m_catalogue.codes);
            break;
        case 2:
            kind = QStringLiteral("search oem");
            in.criteria.oem_no = pick(m_catalogue.oems);
            // An OEM search first needs its group from a server function, timed as "group lookup".
            // The number is passed with search symbols and spaces removed.
            in.groups = groupOf(
                QStringLiteral("select fn_stok_oem_grubu(%1) a")
                    .arg(sql_quote(strip_search_symbols(in.criteria.oem_no).remove(QLatin1Char(' ')))));
            break;
        default: {
            kind = QStringLiteral("search vehicle");
            const auto& v = pick(m_catalogue.vehicles);
            in.criteria.arac_marka = v.first;
            in.criteria.arac_model = v.second;
            in.groups = groupOf(QStringLiteral("select fn_arac_marka_ortak_model_grubu(%1,%2) a")
                                    .arg(sql_quote(v.first), sql_quote(v.second)));
            break;
        }
        }
        const std::unique_ptr<ResultSet> r = timed(kind, criteria_search_statement(in));
        if (r) {
            const int a = r->columnIndex(QStringLiteral("artis"));
            const int g = r->columnIndex(QStringLiteral("grup_id"));
            // At most the first three rows of each search are kept, and only if both columns
            // exist; these artis and grup_id pairs feed the equivalents call below.
            for (int row = 0; row < std::min(r->rowCount(), 3) && a >= 0 && g >= 0; ++row)
                found.append({ r->integer(row, a), r->integer(row, g) });
        }
        think();
    }
    if (!found.isEmpty()) {
        const auto& item = pick(found);
        // equivalents_statement takes the group first and then the item key.
        timed(QStringLiteral("detail"), equivalents_statement(item.second, item.first, QString(), customer));
        think();
    }

    // 5 to 15 lines into the basket, each priced and its mirror row written
    std::uniform_int_distribution<int> count(5, 15);
    // Between 5 and 15 lines, both ends included.
    const int wanted = count(m_random);
    const BasketSession bs = basket_session(m_session);
    for (int i = 0; i < wanted && Clock::now() < end; ++i) {
        const QString code = pick(m_catalogue.codes);
        // Quantities cycle 1, 2, 3, 4; for example, i = 5 gives 2.
        const double quantity = 1 + static_cast<double>(i % 4);
        const std::unique_ptr<ResultSet> priced
            = timed(QStringLiteral("price"), basket_pricing_statement(bs, code, quantity));
        // A code with no price row is skipped, so the basket may get fewer lines than wanted.
        if (!priced || priced->rowCount() == 0)
            continue;
        BasketLine line;
        apply_priced_row(line, *priced, 0, quantity);
        line.setNumber(F::miktar, quantity);
        line.setText(F::gonderilsinmi, QStringLiteral("E"));
        // the program runs the call again after a conflict that rolled it back (Basket::createMirrorRow)
        run_with_conflict_retry([&] {
            return timed(QStringLiteral("basket add"),
                basket_mirror_insert_statement(bs, line.text(F::stok_kodu), quantity, 0));
        });
        // The key of the mirror row just written; the quantity change and the final basket check
        // address the line by it.
        const std::unique_ptr<ResultSet> key
            = timed(QStringLiteral("basket key"), basket_mirror_key_statement(bs));
        if (!key || key->rowCount() == 0)
            throw Failure(QStringLiteral("EDatabaseError"), QStringLiteral("no basket key"));
        line.setNumber(F::artis, static_cast<double>(key->integer(0, 0)));
        m_basket.append(line);
        // Lines are added faster than the other steps, at a quarter of the minimum think time.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_o.thinkMin / 4));
    }
    // With nothing in the basket the session ends without an order and is not counted.
    if (m_basket.isEmpty())
        return;
    // one quantity changed
    {
        BasketLine& line = m_basket.last();
        // A line with quantity 3 becomes 8; the update finds the mirror row by its artis key.
        const double quantity = line.number(F::miktar) + 5;
        timed(QStringLiteral("basket change"),
            basket_mirror_update_statement(bs, line.text(F::stok_kodu), quantity, 0, line.integer(F::artis)));
        line.setNumber(F::miktar, quantity);
    }
    think();
    sendOrder();
    // A session counts only once its order went through.
    ++m_sessions;
    think();
}

QString Dealer::groupOf(const QString& sql)
{
    const std::unique_ptr<ResultSet> r = timed(QStringLiteral("group lookup"), sql);
    // With no row the group stays empty and the search runs without one.
    return r && r->rowCount() > 0 ? r->text(0, 0) : QString();
}

void Dealer::login()
{
    const std::unique_ptr<ResultSet> r
        = timed(QStringLiteral("login"), customer_login_sql(m_code, QStringLiteral("1234"), 999));
    if (!r || r->rowCount() == 0)
        throw Failure(QStringLiteral("LoginError"), QStringLiteral("login refused"));
    // Columns are looked up by name, so their order in the login statement does not matter.
    const auto t = [&](const char* name) { return r->text(0, r->columnIndex(QString::fromLatin1(name))); };
    const auto n = [&](const char* name) { return r->integer(0, r->columnIndex(QString::fromLatin1(name))); };
    m_session.terminal_no = 999;
    m_session.cari_artis = n("artis");
    m_session.cari_kodu = t("cari_kodu");
    m_session.unvani = t("unvani");
    m_session.paket_cari_id = n("paket_cari_id");
    m_session.ozel_kod5 = t("ozel_kod5");
    m_session.musteri_grup_kodu1 = t("musteri_grup_kodu1");
}

void Dealer::reloadBasket()
{
    const std::unique_ptr<ResultSet> r
        = timed(QStringLiteral("basket read"), basket_reload_statement(m_code));
    const BasketSession bs = basket_session(m_session);
    // The held basket is replaced wholesale by the mirror rows, each priced again. If pricing
    // returns no row, the line keeps only its code, quantity, flag and key.
    m_basket.clear();
    for (int row = 0; r && row < r->rowCount(); ++row) {
        const QString code = r->text(row, r->columnIndex(QStringLiteral("stok_kodu")));
        const double quantity = r->number(row, r->columnIndex(QStringLiteral("miktar")));
        BasketLine line;
        const std::unique_ptr<ResultSet> priced
            = timed(QStringLiteral("price"), basket_pricing_statement(bs, code, quantity));
        if (priced && priced->rowCount() > 0)
            apply_priced_row(line, *priced, 0, quantity);
        line.setText(F::stok_kodu, code);
        line.setNumber(F::miktar, quantity);
        line.setText(F::gonderilsinmi, r->text(row, r->columnIndex(QStringLiteral("gonderilsinmi"))));
        line.setNumber(
            F::artis, static_cast<double>(r->integer(row, r->columnIndex(QStringLiteral("artis")))));
        m_basket.append(line);
    }
}

// The note's number counts orders sent, pending and lost, so every attempt gets a distinct note;
// for example, 2 sent and 1 lost gives "yuk <run> <code> 3".
void Dealer::sendOrder()
{
    // a note no other order has: the checks find the order by it
    const QString note = QStringLiteral("yuk %1 %2 %3")
                             .arg(m_run, m_code)
                             .arg(m_orders.size() + (m_pending ? 1 : 0) + m_lost);
    // Totals are computed over the whole basket, but only marked lines are counted below as what
    // the order should hold on the server.
    const OrderHeader header = order_header(m_session, 1, 0, note, compute_basket_totals(m_basket));
    double quantity = 0;
    int marked = 0;
    for (const BasketLine& line : m_basket) {
        if (order_line_is_marked(line)) {
            quantity += line.number(F::miktar);
            ++marked;
        }
    }
    qint64 orderId = 0;
    // The lambda returns false when the link dropped before the commit, and throws on any other
    // database error. As with the basket insert, it is run again after a conflict that rolled it
    // back.
    const bool sent = run_with_conflict_retry([&] {
        m_connection->beginTransaction();
        try {
            timed(QStringLiteral("order header"), order_header_statement(header));
            // The order's key is read inside the same transaction, by source "Siparis" and the
            // customer's key.
            const std::unique_ptr<ResultSet> key = timed(QStringLiteral("order key"),
                QStringLiteral("select artis_no from trigger_artislar where kaynak=%1 and cari_artis=%2")
                    .arg(sql_quote(QStringLiteral("Siparis")))
                    .arg(header.cari_artis));
            orderId = key && key->rowCount() > 0 ? key->integer(0, 0) : 0;
            // This is a plain Failure, not a DatabaseError, so the catch below does not take it.
            if (orderId == 0)
                throw Failure(QStringLiteral("EDatabaseError"), order_messages::no_order_key());
            timed(QStringLiteral("order lines"), order_lines_statement(orderId, m_basket));
            const QString mirror = order_mirror_delete_statement(header.cari_kodu, m_basket);
            if (!mirror.isEmpty())
                timed(QStringLiteral("order mirror"), mirror);
        } catch (const DatabaseError& e) {
            // A rollback on a dead link can throw; that is ignored because the server has already
            // dropped the transaction.
            try {
                m_connection->rollback();
            } catch (const Failure&) { }
            if (!e.isConnectionLoss())
                throw;
            // the transaction went with the link: nothing of the order is on the server
            ++m_lost;
            return false;
        }
        // Set before the commit, so that if the commit's reply is lost, the order can be found
        // later by its key.
        m_pending = SentOrder { orderId, note, marked, quantity };
        try {
            const auto start = Clock::now();
            m_connection->commit();
            m_stats.add(QStringLiteral("order commit"),
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        } catch (const DatabaseError& e) {
            noteError(QStringLiteral("order commit"), e);
            if (!e.isConnectionLoss()) {
                // Any other commit error means the order did not go through, so nothing stays
                // pending.
                m_pending.reset();
                throw;
            }
            throw; // the fate is found out at the next session's start
        }
        return true;
    });
    if (!sent)
        throw Failure(QStringLiteral("LostLink"), QStringLiteral("order not sent, link lost"));
    // Reached only after a commit that succeeded.
    m_orders.append(*m_pending);
    m_pending.reset();
    // the sent lines leave the basket, the others stay
    m_basket.erase(std::remove_if(m_basket.begin(), m_basket.end(),
                       [](const BasketLine& line) { return order_line_is_marked(line); }),
        m_basket.end());
}

void Dealer::resolvePending()
{
    // A count above zero means the commit reached the server; the pending order is cleared either
    // way.
    const std::unique_ptr<ResultSet> r = timed(
        QStringLiteral("order outcome"), order_outcome_statement(m_pending->id, m_session.cari_artis));
    if (r && r->rowCount() > 0 && r->integer(0, 0) > 0)
        m_orders.append(*m_pending);
    m_pending.reset();
}
