// dervani-bench-basket: the basket's reload (every mirror row priced with its own call) and the
// adding of one line, on the plain local link and through a delaying proxy that holds the data
// 20 ms each way (a 40 ms round trip, a dealer on a slow line). For comparison on the slow link
// it also prices the same rows one call after another, as a client without the batched calls
// would. Then, on the plain link, a pasted list of 1,000 lines (--long-lines, read from
// --long-list) is added into a
// basket shown on its page, as "Sepete Ekle" does it, and the time of every step of 25 lines
// is printed: the client's work per line must not grow with the basket. Prints the times;
// asserts nothing.
//
//   dervani-bench-basket --port P --database NAME [--host H] [--user CODE] [--password PW]
//                        [--admin-user U] [--admin-password PW]
//                        [--lines N] [--delay MS] [--repeat N] [--no-sequential] [--long-lines N]
//                        [--long-list FILE] [--only-long]
// The customer's basket is set up by the administrator (--admin-user, default root without a
// password, as on the private server) in the data schema NAME_veri: no customer login may
// write mirror rows but through pr_sepete_ekle. Everything timed runs under the customer's
// login, as the program does.
// (bench/run-basket-bench starts a private server with the reference database and runs this.)

#include "basket/basket.h"
#include "basket/basket_page.h"
#include "basket/basket_statements.h"
#include "basket/basket_table.h"
#include "basket/parts_list_import.h"
#include "bench_options.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/query.h"
#include "data/sql_text.h"
#include "delaying_proxy.h"
#include "session/session_state.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Options : BenchLogin
{
    QString adminUser = QStringLiteral("root");
    QString adminPassword;
    int lines = 200;
    int delay = 20;
    int repeat = 3;
    bool sequential = true;
    int longLines = 1000;
    // the long list, "code<TAB>quantity" a line (bench/run-basket-bench writes it)
    QString longList;
    bool onlyLong = false;
};

double best(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

std::vector<double> timed(int repeat, const std::function<void()>& f)
{
    std::vector<double> ms;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

void connectThrough(Connection& connection, const Options& o, unsigned int port)
{
    connection.close();
    ConnectionSettings settings;
    settings.host = o.host;
    settings.port = port;
    settings.database = o.database;
    settings.user = o.user;
    settings.password = o.password;
    connection.setSettings(settings);
    connection.open();
}

// A pasted list of `lines` items added into a basket shown on the "Sepet" page, the way the
// dialog's "Sepete Ekle" does it (a step of 25 new lines at a time, the window kept painted
// between two steps); the basket and its mirror rows are emptied first. Prints the whole time
// and the time of the steps as the basket grows.
void longPaste(Connection& connection, SessionState& session, const Options& o, int lines)
{
    QFile file(o.longList);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Bench"),
            QStringLiteral("the long list %1: %2").arg(o.longList, file.errorString()));
    const QStringList all = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const PartsListParse parsed = parse_parts_list(all.mid(0, lines).join(QLatin1Char('\n')));
    if (static_cast<int>(parsed.entries.size()) != lines)
        throw Failure(QStringLiteral("Bench"),
            QStringLiteral("the long list has %1 of %2 lines: %3")
                .arg(parsed.entries.size())
                .arg(lines)
                .arg(parsed.error));

    Basket basket(connection, session);
    basket.sepet()->open();
    // the customer's basket emptied the client's way, outside the timing
    basket.reload_basket();
    while (basket.sepet()->hasLines())
        basket.deleteLine(basket.sepet()->lineCount() - 1);
    BasketPage page(PageContext { connection, session }, basket, BasketPageContext {});
    page.resize(1400, 800);
    page.show();
    QCoreApplication::processEvents();
    PartsListImport rows(connection);
    QElapsedTimer t;
    t.start();
    rows.lookUp(parsed, basket.session());
    const double previewMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (rows.tickedCount() != lines)
        throw Failure(QStringLiteral("Bench"),
            QStringLiteral("the long preview found %1 of %2 lines").arg(rows.tickedCount()).arg(lines));

    // the time of each step, by the basket's lines when it began
    std::vector<std::pair<int, double>> steps;
    QElapsedTimer step;
    int stepStart = -1;
    t.restart();
    rows.addToBasket(basket, [&](int done, int) {
        if (stepStart >= 0)
            steps.emplace_back(stepStart, static_cast<double>(step.nsecsElapsed()) / 1e6);
        // what the dialog does between two steps: the window is painted, "Durdur" let through
        QCoreApplication::processEvents();
        stepStart = done;
        step.restart();
        return true;
    });
    QCoreApplication::processEvents();
    const double addMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
    if (basket.sepet()->lineCount() != lines)
        throw Failure(QStringLiteral("Bench"),
            QStringLiteral("the long paste gave %1 lines").arg(basket.sepet()->lineCount()));

    std::printf("  pasted list of %d lines into the basket on its page (plain link):\n", lines);
    std::printf("    preview: look-up and pricing                  %9.1f ms\n", previewMs);
    std::printf("    Sepete Ekle, all %d lines                   %9.1f ms\n", lines, addMs);
    std::printf("    step of 25 lines, by the basket's lines when it began:\n");
    double first = 0;
    double at900 = 0;
    for (const auto& [from, ms] : steps) {
        if (from == 0)
            first = ms;
        if (from <= 900)
            at900 = ms;
        if (from % 100 == 0 || from == 900 || from + 25 >= lines)
            std::printf("      %5d %9.1f ms\n", from, ms);
    }
    std::printf("    step at line 900 / first step                 %9.2f\n", first > 0 ? at900 / first : 0.0);
    // a shared machine's noise, evened out: the steps of the first and of the last 100 lines
    const auto mean = [&](int from, int to) {
        double sum = 0;
        int n = 0;
        for (const auto& [at, ms] : steps)
            if (at >= from && at < to) {
                sum += ms;
                ++n;
            }
        return n > 0 ? sum / n : 0.0;
    };
    const double early = mean(0, 100);
    const double late = mean(900, 1000);
    std::printf("    mean step, lines 0-99 / 900-999               %9.1f ms / %.1f ms (%.2f)\n", early, late,
        early > 0 ? late / early : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(bench_login_options());
    parser.addOptions({ { QStringLiteral("admin-user"), QStringLiteral("administrator for the set-up"),
                            QStringLiteral("user") },
        { QStringLiteral("admin-password"), QStringLiteral("administrator's password"),
            QStringLiteral("pw") },
        { QStringLiteral("lines"), QStringLiteral("basket lines"), QStringLiteral("n") },
        { QStringLiteral("delay"), QStringLiteral("proxy delay each way, ms"), QStringLiteral("ms") },
        { QStringLiteral("repeat"), QStringLiteral("runs per measurement"), QStringLiteral("n") },
        { QStringLiteral("no-sequential"), QStringLiteral("without the one-call-after-another run") },
        { QStringLiteral("long-lines"), QStringLiteral("lines of the long pasted list (0: none)"),
            QStringLiteral("n") },
        { QStringLiteral("long-list"), QStringLiteral("file of the long pasted list"),
            QStringLiteral("file") },
        { QStringLiteral("only-long"), QStringLiteral("only the long pasted list") } });
    parser.addHelpOption();
    parser.process(app);
    Options o;
    if (!read_bench_login(parser, "dervani-bench-basket", o))
        return 2;
    if (parser.isSet(QStringLiteral("admin-user")))
        o.adminUser = parser.value(QStringLiteral("admin-user"));
    o.adminPassword = parser.value(QStringLiteral("admin-password"));
    o.lines = bench_number(parser, QStringLiteral("lines"), o.lines, 1);
    o.delay = bench_number(parser, QStringLiteral("delay"), o.delay, 0);
    o.repeat = bench_number(parser, QStringLiteral("repeat"), o.repeat, 1);
    o.sequential = !parser.isSet(QStringLiteral("no-sequential"));
    o.longLines = bench_number(parser, QStringLiteral("long-lines"), o.longLines, 0, kPartsListMaxLines);
    o.onlyLong = parser.isSet(QStringLiteral("only-long"));
    o.longList = parser.value(QStringLiteral("long-list"));
    if (o.longList.isEmpty())
        o.longLines = 0;

    // the customer's own link and session
    Connection connection;
    SessionState session;
    try {
        connectThrough(connection, o, o.port);
        if (customer_login(connection, session, o.user, o.loginPassword, 999) != LoginOutcome::Succeeded) {
            std::fprintf(stderr, "the customer login of %s failed\n", qPrintable(o.user));
            return 1;
        }
        if (o.onlyLong) {
            std::printf("database %s, customer %s\n", qPrintable(o.database), qPrintable(o.user));
            longPaste(connection, session, o, qMax(1, o.longLines));
            connection.close();
            return 0;
        }
        // the set-up, as the administrator in the data schema
        Connection admin;
        ConnectionSettings adminSettings;
        adminSettings.host = o.host;
        adminSettings.port = o.port;
        adminSettings.database = o.database + QStringLiteral("_veri");
        adminSettings.user = o.adminUser;
        adminSettings.password = o.adminPassword;
        admin.setSettings(adminSettings);
        admin.open();
        admin.run(QStringLiteral("set session group_concat_max_len = 1048576"));
        const QString customer = sql_quote(o.user);
        auto clearBasket = [&admin, &customer] {
            admin.run(QStringLiteral("delete from siparis_listesi where cari_kodu=") + customer);
        };
        // the customer's basket: `lines` mirror rows of different active items
        clearBasket();
        admin.run(QStringLiteral(
            "insert into siparis_listesi(cari_kodu,stok_kodu,miktar,plasiyermi,terminal_no,gonderilsinmi) "
            "select %1, stok_kodu, 1 + artis mod 5, 'H', 999, if(artis mod 7 = 0, 'H', 'E') "
            "from tb_kart_stok where aktif_pasif='A' order by artis limit %2")
                      .arg(customer)
                      .arg(o.lines));
        const QString extra
            = admin
                  .run(QStringLiteral("select stok_kodu from tb_kart_stok where aktif_pasif='A' "
                                      "order by artis limit 1 offset %1")
                           .arg(o.lines + 1))
                  ->text(0, 0);

        Basket basket(connection, session);
        basket.sepet()->open();
        auto reload = [&] {
            basket.reload_basket();
            if (basket.sepet()->lineCount() != o.lines)
                throw Failure(QStringLiteral("Bench"),
                    QStringLiteral("the reload gave %1 lines").arg(basket.sepet()->lineCount()));
        };
        auto addOne = [&] {
            basket.fill_basket_line(extra, MirrorRow::Create, 1, 0, -1, SendMark::Marked);
            basket.deleteLine(basket.sepet()->lineCount() - 1);
        };
        // pricing the rows one call after another, as the client did before the calls travelled
        // together
        auto sequential = [&] {
            Query mirror(connection);
            mirror.setSql(basket_reload_statement(o.user));
            mirror.open();
            const BasketSession s = basket.session();
            for (; !mirror.eof(); mirror.next()) {
                Query priced(connection);
                priced.setSql(basket_pricing_statement(
                    s, mirror.text(QStringLiteral("stok_kodu")), mirror.number(QStringLiteral("miktar"))));
                priced.open();
            }
        };

        // a pasted parts list of 200 other items, each "code<TAB>quantity"
        const QString pasted
            = admin
                  .run(QStringLiteral("select group_concat(concat(stok_kodu, char(9), 1 + artis mod 3) "
                                      "order by artis separator '\\n') liste from (select artis, stok_kodu "
                                      "from tb_kart_stok where aktif_pasif='A' and minumum_siparis_adedi<=1 "
                                      "order by artis limit 200 offset %1) t")
                           .arg(o.lines + 10))
                  ->text(0, 0);
        const PartsListParse parsed = parse_parts_list(pasted);
        // preview and "Sepete Ekle" of the pasted list into an empty basket; the basket and
        // its mirror rows are emptied between runs, outside the timing
        auto paste = [&](const char* link) {
            std::vector<double> previewMs;
            std::vector<double> addMs;
            for (int i = 0; i < o.repeat; ++i) {
                Basket pasteBasket(connection, session);
                pasteBasket.sepet()->open();
                clearBasket();
                PartsListImport rows(connection);
                QElapsedTimer t;
                t.start();
                rows.lookUp(parsed, pasteBasket.session());
                previewMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                if (rows.tickedCount() != static_cast<int>(parsed.entries.size()))
                    throw Failure(QStringLiteral("Bench"),
                        QStringLiteral("the preview found %1 of %2 lines")
                            .arg(rows.tickedCount())
                            .arg(parsed.entries.size()));
                t.restart();
                rows.addToBasket(pasteBasket, {});
                addMs.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
                if (pasteBasket.sepet()->lineCount() != static_cast<int>(parsed.entries.size()))
                    throw Failure(QStringLiteral("Bench"),
                        QStringLiteral("the paste gave %1 lines").arg(pasteBasket.sepet()->lineCount()));
            }
            std::printf("  pasted list of %d lines (%s):\n", static_cast<int>(parsed.entries.size()), link);
            return std::make_pair(previewMs, addMs);
        };

        std::printf("basket of %d lines, database %s, customer %s, best of %d runs (all runs in brackets)\n",
            o.lines, qPrintable(o.database), qPrintable(o.user), o.repeat);
        auto print = [](const char* what, const std::vector<double>& ms) {
            std::printf("  %-46s %9.1f ms  [", what, best(ms));
            for (size_t i = 0; i < ms.size(); ++i)
                std::printf("%s%.1f", i ? " " : "", ms[i]);
            std::printf("]\n");
        };

        std::printf("plain local link:\n");
        reload();
        print("reload_basket", timed(o.repeat, reload));
        print("add one line and delete it (4 statements)", timed(o.repeat, addOne));
        {
            const auto [previewMs, addMs] = paste("plain link");
            print("  preview: look-up and pricing", previewMs);
            print("  Sepete Ekle to the last line in the basket", addMs);
        }
        DelayingProxy proxy(static_cast<std::uint16_t>(o.port), o.delay);
        const std::uint16_t slow = proxy.start();
        if (slow == 0) {
            std::fprintf(stderr, "the proxy did not start\n");
            return 1;
        }
        connectThrough(connection, o, slow);
        std::printf("through the proxy, %d ms each way (%d ms round trip):\n", o.delay, 2 * o.delay);
        print("round trip (select 1)", timed(o.repeat, [&] { connection.run(QStringLiteral("select 1")); }));
        print("reload_basket", timed(o.repeat, reload));
        print("add one line and delete it (4 statements)", timed(o.repeat, addOne));
        {
            const auto [previewMs, addMs] = paste("through the proxy");
            print("  preview: look-up and pricing", previewMs);
            print("  Sepete Ekle to the last line in the basket", addMs);
        }
        if (o.sequential)
            print("the same rows priced one call after another", timed(1, sequential));
        connection.close();
        proxy.stop();
        // last: the long paste empties the basket the measurements above reload
        if (o.longLines > 0) {
            connectThrough(connection, o, o.port);
            longPaste(connection, session, o, o.longLines);
            connection.close();
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(f.className()), qPrintable(f.message()));
        return 1;
    }
    return 0;
}
