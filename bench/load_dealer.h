#pragma once

#include "basket/basket_line.h"
#include "session/session_state.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <random>

class Connection;
class DatabaseError;
class LoadStats;
class ResultSet;
struct LoadOptions;

using Clock = std::chrono::steady_clock;

// What one dealer sent, for the checks afterwards.
struct SentOrder
{
    qint64 id = 0;
    QString note;
    int lines = 0;
    double quantity = 0;
};

struct Catalogue
{
    QStringList words; // product-name words
    QStringList codes; // stock codes of active items
    QStringList oems;
    QList<QPair<QString, QString>> vehicles; // brand, model
};

// One simulated dealer of a load run: sessions of the program's statements under the dealer's
// own login until the run ends, then the basket read back as the program would show it.
class Dealer final
{
public:
    Dealer(const LoadOptions& o, LoadStats& stats, const Catalogue& catalogue, QString code, QString run,
        unsigned int seed)
        : m_o(o)
        , m_stats(stats)
        , m_catalogue(catalogue)
        , m_code(std::move(code))
        , m_run(std::move(run))
        , m_random(seed)
    { }

    void run(Clock::time_point end, const std::atomic<bool>& killed);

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
    std::unique_ptr<ResultSet> timed(const QString& kind, const QString& sql);

    // every server error by the kind of statement it ended, also those retried after a conflict
    void noteError(const QString& kind, const DatabaseError& e);

    void think();

    template<typename T> const T& pick(const QList<T>& list)
    {
        std::uniform_int_distribution<qsizetype> d(0, list.size() - 1);
        return list.at(d(m_random));
    }

    void session(Clock::time_point end);

    QString groupOf(const QString& sql);

    void login();

    // The program reads the basket from its mirror when it opens: what the server holds.
    void reloadBasket();

    void sendOrder();

    // The order whose commit's fate is unknown: on the server with its lines, or not at all.
    void resolvePending();

    const LoadOptions& m_o;
    LoadStats& m_stats;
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
