// dervani-bench-load: K dealers at once, each a thread with its own connection under its own
// customer login, running the program's statements (its statement builders, its connection and
// its transaction rules, no windows) session after session for a fixed time: log in and read
// the basket, type in the quick search (a suggestion call per word begun), a dozen searches of
// the kinds dealers use (words, stock code, OEM number, vehicle), an item's equivalents, 5-15
// lines priced and put into the basket, one quantity changed, the order sent the way the order
// button sends it (one transaction, retried after a conflict that rolled it back whole; after a
// lost link the order is looked up before anything is sent again). Short think times between
// steps.
//
// It prints sessions per minute, statements per second, p50/p95/p99 per kind of statement,
// errors by kind and the server's CPU (the given server processes' CPU time over the run), then
// checks as the administrator that every order a session sent is on the server exactly once
// with all its lines and quantities, that no order header is without lines, and that every
// dealer's basket as the program holds it equals the basket's mirror rows. Exit status 1 when a
// check fails.
//
//   dervani-bench-load --port P --database NAME --dealers K --seconds S [--host H] [--ca FILE]
//                      [--admin-port P] [--admin-user U] [--admin-password PW]
//                      [--think-ms MIN,MAX] [--server-pids PID,PID,...] [--prefix CODE]
//                      [--kill-after S --kill-command CMD]
// The dealers are the customers whose codes start with --prefix (bench/run-load-bench makes
// them, password "1234" on terminal 999). --kill-command runs once, --kill-after seconds into
// the run (the failover test kills a node with it); the time until every dealer worked again is
// printed.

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
#include "session/session_state.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

using F = BasketField;
using Clock = std::chrono::steady_clock;

struct Options
{
    QString host = QStringLiteral("127.0.0.1");
    unsigned int port = 3306;
    unsigned int adminPort = 0;
    QString database;
    QString ca;
    QString appPassword;
    QString adminUser = QStringLiteral("root");
    QString adminPassword;
    QString prefix = QStringLiteral("YUK");
    int dealers = 10;
    int seconds = 60;
    int thinkMin = 200;
    int thinkMax = 800;
    QList<qint64> serverPids;
    int killAfter = -1;
    QString killCommand;
};

// What one dealer sent, for the checks afterwards.
struct SentOrder
{
    qint64 id = 0;
    QString note;
    int lines = 0;
    double quantity = 0;
};

// Times and errors of every statement, by kind.
class Stats final
{
public:
    void add(const QString& kind, double ms)
    {
        QMutexLocker lock(&m_mutex);
        m_times[kind].push_back(ms);
        ++m_statements;
    }
    void error(const QString& kind)
    {
        QMutexLocker lock(&m_mutex);
        ++m_errors[kind];
    }
    QMap<QString, std::vector<double>> times()
    {
        QMutexLocker lock(&m_mutex);
        return m_times;
    }
    QMap<QString, int> errors()
    {
        QMutexLocker lock(&m_mutex);
        return m_errors;
    }
    long long statements()
    {
        QMutexLocker lock(&m_mutex);
        return m_statements;
    }

private:
    QMutex m_mutex;
    QMap<QString, std::vector<double>> m_times;
    QMap<QString, int> m_errors;
    long long m_statements = 0;
};

struct Catalogue
{
    QStringList words; // product-name words
    QStringList codes; // stock codes of active items
    QStringList oems;
    QList<QPair<QString, QString>> vehicles; // brand, model
};

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

double processCpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // fields after the command name in brackets: utime and stime are fields 14 and 15
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / 100.0;
}

// One simulated dealer.
class Dealer final
{
public:
    Dealer(const Options& o, Stats& stats, const Catalogue& catalogue, QString code, QString run,
        unsigned int seed)
        : m_o(o)
        , m_stats(stats)
        , m_catalogue(catalogue)
        , m_code(std::move(code))
        , m_run(std::move(run))
        , m_random(seed)
    { }

    void run(Clock::time_point end, const std::atomic<bool>& killed)
    {
        m_connection = std::make_unique<Connection>();
        ConnectionSettings s;
        s.host = m_o.host;
        s.port = m_o.port;
        s.database = m_o.database;
        s.user = m_code;
        s.password = login_secret(m_o.appPassword, m_code, 999, QStringLiteral("1234"));
        s.ssl_ca = m_o.ca;
        s.read_timeout = 60;
        s.write_timeout = 60;
        m_connection->setSettings(s);
        while (Clock::now() < end) {
            try {
                session(end);
                m_inDoubt = false;
                if (killed.load() && !m_workedAfterKill) {
                    m_workedAfterKill = true;
                    m_firstGoodAfterKill = Clock::now();
                }
            } catch (const Failure& f) {
                // a server error was counted by its statement; the session ends either way
                m_stats.error(QStringLiteral("sessions ended by a failure"));
                if (!dynamic_cast<const DatabaseError*>(&f))
                    m_stats.error(QStringLiteral("client: ") + f.message().left(60));
                // the reconnect question answered yes: a new link, the basket read again
                m_inDoubt = true;
                try {
                    m_connection->close();
                } catch (const Failure&) { }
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
                if (m_pending)
                    resolvePending();
                login();
                reloadBasket();
                m_inDoubt = false;
            } catch (const Failure& f) {
                m_readBackError = f.message().left(120);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        try {
            m_connection->close();
        } catch (const Failure&) { }
    }

    bool inDoubt() const { return m_inDoubt; }
    // Why the basket could not be read back after the run (when inDoubt()).
    const QString& readBackError() const { return m_readBackError; }
    const QList<SentOrder>& orders() const { return m_orders; }
    const QList<BasketLine>& basket() const { return m_basket; }
    const QString& code() const { return m_code; }
    const QString& runTag() const { return m_run; }
    int sessions() const { return m_sessions; }
    bool workedAfterKill() const { return m_workedAfterKill; }
    Clock::time_point firstGoodAfterKill() const { return m_firstGoodAfterKill; }
    std::optional<SentOrder> pending() const { return m_pending; }

private:
    std::unique_ptr<ResultSet> timed(const QString& kind, const QString& sql)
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

    // every server error by the kind of statement it ended, also those retried after a conflict
    void noteError(const QString& kind, const DatabaseError& e)
    {
        m_stats.error(kind + QStringLiteral(": ")
            + (e.isConnectionLoss() ? QStringLiteral("lost link")
                                    : QStringLiteral("%1 %2").arg(e.code()).arg(e.message().left(40))));
    }

    void think()
    {
        std::uniform_int_distribution<int> d(m_o.thinkMin, m_o.thinkMax);
        std::this_thread::sleep_for(std::chrono::milliseconds(d(m_random)));
    }

    template<typename T> const T& pick(const QList<T>& list)
    {
        std::uniform_int_distribution<qsizetype> d(0, list.size() - 1);
        return list.at(d(m_random));
    }

    void session(Clock::time_point end)
    {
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
        for (const QString& typed :
            { word.left(3), word, word + QStringLiteral(" ") + pick(m_catalogue.words).left(2) })
            timed(QStringLiteral("suggest"), quick_suggestion_statement(typed));
        think();

        const StockQueryCustomer customer = stock_query_customer(m_session);
        QList<QPair<qint64, qint64>> found; // artis, grup_id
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
                for (int row = 0; row < std::min(r->rowCount(), 3) && a >= 0 && g >= 0; ++row)
                    found.append({ r->integer(row, a), r->integer(row, g) });
            }
            think();
        }
        if (!found.isEmpty()) {
            const auto& item = pick(found);
            timed(QStringLiteral("detail"),
                equivalents_statement(item.second, item.first, QString(), customer));
            think();
        }

        // 5 to 15 lines into the basket, each priced and its mirror row written
        std::uniform_int_distribution<int> count(5, 15);
        const int wanted = count(m_random);
        const BasketSession bs = basket_session(m_session);
        for (int i = 0; i < wanted && Clock::now() < end; ++i) {
            const QString code = pick(m_catalogue.codes);
            const double quantity = 1 + static_cast<double>(i % 4);
            const std::unique_ptr<ResultSet> priced
                = timed(QStringLiteral("price"), basket_pricing_statement(bs, code, quantity));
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
            const std::unique_ptr<ResultSet> key
                = timed(QStringLiteral("basket key"), basket_mirror_key_statement(bs));
            if (!key || key->rowCount() == 0)
                throw Failure(QStringLiteral("EDatabaseError"), QStringLiteral("no basket key"));
            line.setNumber(F::artis, static_cast<double>(key->integer(0, 0)));
            m_basket.append(line);
            std::this_thread::sleep_for(std::chrono::milliseconds(m_o.thinkMin / 4));
        }
        if (m_basket.isEmpty())
            return;
        // one quantity changed
        {
            BasketLine& line = m_basket.last();
            const double quantity = line.number(F::miktar) + 5;
            timed(QStringLiteral("basket change"),
                basket_mirror_update_statement(
                    bs, line.text(F::stok_kodu), quantity, 0, line.integer(F::artis)));
            line.setNumber(F::miktar, quantity);
        }
        think();
        sendOrder();
        ++m_sessions;
        think();
    }

    QString groupOf(const QString& sql)
    {
        const std::unique_ptr<ResultSet> r = timed(QStringLiteral("group lookup"), sql);
        return r && r->rowCount() > 0 ? r->text(0, 0) : QString();
    }

    void login()
    {
        const std::unique_ptr<ResultSet> r
            = timed(QStringLiteral("login"), customer_login_sql(m_code, QStringLiteral("1234"), 999));
        if (!r || r->rowCount() == 0)
            throw Failure(QStringLiteral("LoginError"), QStringLiteral("login refused"));
        const auto t
            = [&](const char* name) { return r->text(0, r->columnIndex(QString::fromLatin1(name))); };
        const auto n
            = [&](const char* name) { return r->integer(0, r->columnIndex(QString::fromLatin1(name))); };
        m_session.terminal_no = 999;
        m_session.cari_artis = n("artis");
        m_session.cari_kodu = t("cari_kodu");
        m_session.unvani = t("unvani");
        m_session.paket_cari_id = n("paket_cari_id");
        m_session.ozel_kod5 = t("ozel_kod5");
        m_session.musteri_grup_kodu1 = t("musteri_grup_kodu1");
    }

    // The program reads the basket from its mirror when it opens: what the server holds.
    void reloadBasket()
    {
        const std::unique_ptr<ResultSet> r
            = timed(QStringLiteral("basket read"), basket_reload_statement(m_code));
        const BasketSession bs = basket_session(m_session);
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

    void sendOrder()
    {
        // a note no other order has: the checks find the order by it
        const QString note = QStringLiteral("yuk %1 %2 %3")
                                 .arg(m_run, m_code)
                                 .arg(m_orders.size() + (m_pending ? 1 : 0) + m_lost);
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
        const bool sent = run_with_conflict_retry([&] {
            m_connection->beginTransaction();
            try {
                timed(QStringLiteral("order header"), order_header_statement(header));
                const std::unique_ptr<ResultSet> key = timed(QStringLiteral("order key"),
                    QStringLiteral("select artis_no from trigger_artislar where kaynak=%1 and cari_artis=%2")
                        .arg(sql_quote(QStringLiteral("Siparis")))
                        .arg(header.cari_artis));
                orderId = key && key->rowCount() > 0 ? key->integer(0, 0) : 0;
                if (orderId == 0)
                    throw Failure(QStringLiteral("EDatabaseError"), order_messages::no_order_key());
                timed(QStringLiteral("order lines"), order_lines_statement(orderId, m_basket));
                const QString mirror = order_mirror_delete_statement(header.cari_kodu, m_basket);
                if (!mirror.isEmpty())
                    timed(QStringLiteral("order mirror"), mirror);
            } catch (const DatabaseError& e) {
                try {
                    m_connection->rollback();
                } catch (const Failure&) { }
                if (!e.isConnectionLoss())
                    throw;
                // the transaction went with the link: nothing of the order is on the server
                ++m_lost;
                return false;
            }
            m_pending = SentOrder { orderId, note, marked, quantity };
            try {
                const auto start = Clock::now();
                m_connection->commit();
                m_stats.add(QStringLiteral("order commit"),
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            } catch (const DatabaseError& e) {
                noteError(QStringLiteral("order commit"), e);
                if (!e.isConnectionLoss()) {
                    m_pending.reset();
                    throw;
                }
                throw; // the fate is found out at the next session's start
            }
            return true;
        });
        if (!sent)
            throw Failure(QStringLiteral("LostLink"), QStringLiteral("order not sent, link lost"));
        m_orders.append(*m_pending);
        m_pending.reset();
        // the sent lines leave the basket, the others stay
        m_basket.erase(std::remove_if(m_basket.begin(), m_basket.end(),
                           [](const BasketLine& line) { return order_line_is_marked(line); }),
            m_basket.end());
    }

    // The order whose commit's fate is unknown: on the server with its lines, or not at all.
    void resolvePending()
    {
        const std::unique_ptr<ResultSet> r = timed(
            QStringLiteral("order outcome"), order_outcome_statement(m_pending->id, m_session.cari_artis));
        if (r && r->rowCount() > 0 && r->integer(0, 0) > 0)
            m_orders.append(*m_pending);
        m_pending.reset();
    }

    const Options& m_o;
    Stats& m_stats;
    const Catalogue& m_catalogue;
    QString m_code;
    QString m_run;
    std::mt19937 m_random;
    std::unique_ptr<Connection> m_connection;
    SessionState m_session;
    QList<BasketLine> m_basket;
    QList<SentOrder> m_orders;
    std::optional<SentOrder> m_pending;
    int m_lost = 0;
    bool m_inDoubt = false;
    QString m_readBackError;
    static constexpr int kReadBackTries = 5;
    int m_sessions = 0;
    bool m_workedAfterKill = false;
    Clock::time_point m_firstGoodAfterKill;
};

std::unique_ptr<Connection> adminConnection(const Options& o)
{
    auto c = std::make_unique<Connection>();
    ConnectionSettings s;
    s.host = o.host;
    s.port = o.adminPort ? o.adminPort : o.port;
    s.database = o.database + QStringLiteral("_veri");
    s.user = o.adminUser;
    s.password = o.adminPassword;
    s.ssl_ca = o.ca;
    c->setSettings(s);
    c->open();
    return c;
}

QStringList column(Connection& c, const QString& sql)
{
    QStringList out;
    const std::unique_ptr<ResultSet> r = c.run(sql);
    for (int row = 0; r && row < r->rowCount(); ++row)
        out << r->text(row, 0);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QStringList valued = { QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("admin-port"),
        QStringLiteral("database"), QStringLiteral("ca"), QStringLiteral("app-password"),
        QStringLiteral("admin-user"), QStringLiteral("admin-password"), QStringLiteral("prefix"),
        QStringLiteral("dealers"), QStringLiteral("seconds"), QStringLiteral("think-ms"),
        QStringLiteral("server-pids"), QStringLiteral("kill-after"), QStringLiteral("kill-command") };
    for (const QString& name : valued)
        parser.addOption({ name, name, QStringLiteral("value") });
    parser.process(app);
    Options o;
    const auto value = [&](const QString& name, const QString& fallback) {
        return parser.isSet(name) ? parser.value(name) : fallback;
    };
    o.host = value(QStringLiteral("host"), o.host);
    o.port = value(QStringLiteral("port"), QStringLiteral("3306")).toUInt();
    o.adminPort = value(QStringLiteral("admin-port"), QStringLiteral("0")).toUInt();
    o.database = value(QStringLiteral("database"), QString());
    o.ca = value(QStringLiteral("ca"), QString());
    o.appPassword = value(QStringLiteral("app-password"),
        qEnvironmentVariable("DERVANI_DB_PASSWORD", QStringLiteral("Dv2026kS9qzT")));
    o.adminUser = value(QStringLiteral("admin-user"), o.adminUser);
    o.adminPassword = value(QStringLiteral("admin-password"), QString());
    o.prefix = value(QStringLiteral("prefix"), o.prefix);
    o.dealers = std::max(1, value(QStringLiteral("dealers"), QStringLiteral("10")).toInt());
    o.seconds = std::max(5, value(QStringLiteral("seconds"), QStringLiteral("60")).toInt());
    const QStringList think
        = value(QStringLiteral("think-ms"), QStringLiteral("200,800")).split(QLatin1Char(','));
    o.thinkMin = think.value(0).toInt();
    o.thinkMax = std::max(o.thinkMin, think.value(1, think.value(0)).toInt());
    for (const QString& pid :
        value(QStringLiteral("server-pids"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        o.serverPids << pid.toLongLong();
    o.killAfter = value(QStringLiteral("kill-after"), QStringLiteral("-1")).toInt();
    o.killCommand = value(QStringLiteral("kill-command"), QString());
    if (o.database.isEmpty()) {
        std::fprintf(stderr, "dervani-bench-load: --database is needed\n");
        return 2;
    }

    Catalogue catalogue;
    QStringList codes;
    {
        const std::unique_ptr<Connection> adminLink = adminConnection(o);
        Connection& admin = *adminLink;
        catalogue.words = column(admin,
            QStringLiteral("select distinct substring_index(urun_adi, ' ', 1) from tb_kart_memory_stok where "
                           "aktif_pasif='A' limit 40"));
        catalogue.codes = column(admin,
            QStringLiteral("select stok_kodu from tb_kart_memory_stok where aktif_pasif='A' order by "
                           "crc32(artis) limit 300"));
        catalogue.oems = column(
            admin, QStringLiteral("select oem_no from tb_kart_stok_oem order by crc32(artis) limit 100"));
        for (const QString& pair : column(admin,
                 QStringLiteral("select concat(marka, '|', ortak_model_adi) from tb_kart_memory_stok_araclar "
                                "group by marka, ortak_model_adi order by count(*) desc limit 20")))
            catalogue.vehicles.append(
                { pair.section(QLatin1Char('|'), 0, 0), pair.section(QLatin1Char('|'), 1) });
        codes = column(admin,
            QStringLiteral("select cari_kodu from cari where cari_kodu like %1 order by cari_kodu limit %2")
                .arg(sql_quote(o.prefix + QLatin1Char('%')))
                .arg(o.dealers));
    }
    if (codes.size() < o.dealers || catalogue.codes.isEmpty() || catalogue.words.isEmpty()
        || catalogue.oems.isEmpty() || catalogue.vehicles.isEmpty()) {
        std::fprintf(stderr, "dervani-bench-load: %lld dealer logins (%d needed) or no catalogue\n",
            static_cast<long long>(codes.size()), o.dealers);
        return 2;
    }

    Stats stats;
    // the orders of this run carry its tag in their notes (the database may hold earlier runs')
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch(), 36);
    std::vector<std::unique_ptr<Dealer>> dealers;
    for (int i = 0; i < o.dealers; ++i)
        dealers.push_back(std::make_unique<Dealer>(
            o, stats, catalogue, codes.at(i), run, 1000u + static_cast<unsigned>(i)));

    std::vector<double> cpuBefore;
    for (qint64 pid : o.serverPids)
        cpuBefore.push_back(processCpuSeconds(pid));
    const long long retriesBefore = conflict_retries_so_far();
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(o.seconds);
    std::atomic<bool> killed { false };
    Clock::time_point killedAt;
    std::vector<std::thread> threads;
    for (auto& d : dealers) {
        Dealer* dealer = d.get();
        threads.emplace_back([dealer, end, &killed] { dealer->run(end, killed); });
        // the dealers log in over the first seconds, not all in one instant
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, 2000 / o.dealers)));
    }
    if (o.killAfter >= 0 && !o.killCommand.isEmpty()) {
        std::this_thread::sleep_until(start + std::chrono::seconds(o.killAfter));
        killedAt = Clock::now();
        killed = true;
        std::printf("killing: %s\n", qPrintable(o.killCommand));
        std::fflush(stdout);
        QProcess::execute(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), o.killCommand });
    }
    for (std::thread& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = 0;
    for (qsizetype i = 0; i < o.serverPids.size(); ++i)
        cpu += processCpuSeconds(o.serverPids.at(i)) - cpuBefore.at(static_cast<size_t>(i));

    int sessions = 0;
    for (const auto& d : dealers)
        sessions += d->sessions();
    const long long statements = stats.statements();
    std::printf("load: %d dealers, %.0f s, think %d-%d ms\n", o.dealers, elapsed, o.thinkMin, o.thinkMax);
    std::printf("sessions/min %.1f   statements/s %.1f   server CPU %.1f s = %.0f%% of one core   order "
                "transactions run again %lld\n",
        sessions * 60.0 / elapsed, static_cast<double>(statements) / elapsed, cpu, 100.0 * cpu / elapsed,
        conflict_retries_so_far() - retriesBefore);
    std::printf("%-16s %8s %9s %9s %9s\n", "kind", "count", "p50 ms", "p95 ms", "p99 ms");
    const auto times = stats.times();
    double searchP95 = 0;
    for (auto it = times.begin(); it != times.end(); ++it) {
        const double p95 = percentile(it.value(), 0.95);
        if (it.key().startsWith(QLatin1String("search")))
            searchP95 = std::max(searchP95, p95);
        std::printf("%-16s %8zu %9.1f %9.1f %9.1f\n", qPrintable(it.key()), it.value().size(),
            percentile(it.value(), 0.50), p95, percentile(it.value(), 0.99));
    }
    std::printf(
        "highest p95 of a search kind: %.1f ms%s\n", searchP95, searchP95 > 300 ? "  (past 300 ms)" : "");
    const auto errors = stats.errors();
    if (errors.isEmpty())
        std::printf("errors: none\n");
    for (auto it = errors.begin(); it != errors.end(); ++it)
        std::printf("errors: %-60s %d\n", qPrintable(it.key()), it.value());
    if (killed) {
        double worst = 0;
        int stuck = 0;
        for (const auto& d : dealers) {
            if (!d->workedAfterKill())
                ++stuck;
            else
                worst = std::max(
                    worst, std::chrono::duration<double>(d->firstGoodAfterKill() - killedAt).count());
        }
        std::printf("after the kill: every dealer finished a session again within %.1f s; %d never did\n",
            worst, stuck);
    }

    // The checks, as the administrator.
    int failures = 0;
    const std::unique_ptr<Connection> adminLink = adminConnection(o);
    Connection& admin = *adminLink;
    for (const auto& d : dealers) {
        QList<SentOrder> orders = d->orders();
        // an order whose fate stayed unknown at the end: found out now
        if (const auto p = d->pending()) {
            const QStringList n = column(admin,
                QStringLiteral("select count(*) from siparis where aciklama=%1").arg(sql_quote(p->note)));
            if (n.value(0) == QLatin1String("1"))
                orders.append(*p);
        }
        for (const SentOrder& order : orders) {
            const std::unique_ptr<ResultSet> r = admin.run(QStringLiteral(
                "select count(*), max(s.artis), (select count(*) from siparis_detay d where "
                "d.siparis_artis=max(s.artis)),"
                " (select coalesce(sum(d.miktar),0) from siparis_detay d where d.siparis_artis=max(s.artis))"
                " from siparis s where s.aciklama=%1")
                                                               .arg(sql_quote(order.note)));
            const qint64 copies = r->integer(0, 0);
            if (copies != 1 || r->integer(0, 1) != order.id || r->integer(0, 2) != order.lines
                || qAbs(r->number(0, 3) - order.quantity) > 1e-6) {
                ++failures;
                std::printf(
                    "CHECK FAILED: order \"%s\": %lld on the server (key %lld, %lld lines, quantity %g), "
                    "sent as key %lld with %d lines, quantity %g\n",
                    qPrintable(order.note), copies, r->integer(0, 1), r->integer(0, 2), r->number(0, 3),
                    order.id, order.lines, order.quantity);
            }
        }
        // every order of this dealer on the server is one it knows it sent
        const QStringList all = column(admin,
            QStringLiteral("select count(*) from siparis where aciklama like %1")
                .arg(sql_quote(QStringLiteral("yuk %1 %2 %").arg(run, d->code()))));
        if (all.value(0).toLongLong() != orders.size()) {
            ++failures;
            std::printf("CHECK FAILED: %s has %s orders on the server, %lld known sent\n",
                qPrintable(d->code()), qPrintable(all.value(0)), static_cast<long long>(orders.size()));
        }
        // the basket as the program holds it against its mirror; one that could not be read
        // back after a failure is a failed check of its own
        if (d->inDoubt()) {
            ++failures;
            std::printf("CHECK FAILED: basket of %s not read back after the run: %s\n", qPrintable(d->code()),
                qPrintable(d->readBackError()));
            continue;
        }
        QStringList held;
        for (const BasketLine& line : d->basket())
            held << QStringLiteral("%1 %2 %3")
                        .arg(line.integer(F::artis))
                        .arg(line.text(F::stok_kodu))
                        .arg(line.number(F::miktar));
        held.sort();
        QStringList mirror = column(admin,
            QStringLiteral(
                "select concat(artis, ' ', stok_kodu, ' ', cast(miktar as double)) from siparis_listesi "
                "where cari_kodu=%1")
                .arg(sql_quote(d->code())));
        mirror.sort();
        if (held != mirror) {
            ++failures;
            std::printf("CHECK FAILED: basket of %s: held [%s], mirror [%s]\n", qPrintable(d->code()),
                qPrintable(held.join(QStringLiteral("; "))), qPrintable(mirror.join(QStringLiteral("; "))));
        }
    }
    const QStringList headless = column(admin,
        QStringLiteral("select count(*) from siparis s where s.aciklama like 'yuk %' "
                       "and not exists (select 1 from siparis_detay d where d.siparis_artis = s.artis)"));
    // (every run's, not this one's only)
    if (headless.value(0) != QLatin1String("0")) {
        ++failures;
        std::printf("CHECK FAILED: %s order headers without lines\n", qPrintable(headless.value(0)));
    }
    std::printf("checks: %s\n",
        failures == 0
            ? "every order once with its lines, no header without lines, every basket equals its mirror"
            : "FAILED");
    return failures == 0 ? 0 : 1;
}
