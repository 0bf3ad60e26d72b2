/*
 * Tests the failure handler's decisions without any UI by running ApplicationEvents1Exception
 * against FakePorts. FakePorts logs every port call and answers questions and the probe from
 * scripted fields, so a whole reaction reads as one ordered log. The data rows map failure texts
 * to their reaction: a plain message, or the reconnect question followed by probe, reconnect,
 * fatal exit or report. Further tests cover a failing probe, a failing reconnect and the
 * main-window calls. The last test checks classify_failure against the error texts of a real
 * server, including a killed session and a stopped server.
 */
#include "app/failure_handler.h"
#include "data/connection.h"
#include "data/failure.h"
#include "data/failure_reaction.h"
#include "data/query.h"
#include "kill_session.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what the handler asked for and answers from a script.
class FakePorts final : public FailureHandlerPorts
{
public:
    // Every port call in order, each with its kind as a prefix; the tests compare this whole list.
    QStringList log;
    // Answers to questions, taken from the front.
    QList<bool> answers;
    // What fetchProbe returns while probeFails is false; the exact text decides the reaction.
    QString probe = QStringLiteral("0");
    bool probeFails = false;
    // How many reconnect calls throw before one succeeds.
    int reconnectFailures = 0;

    void showMessage(const QString& text) override { log << QStringLiteral("message: ") + text; }
    bool askConfirmation(const QString& text) override
    {
        log << QStringLiteral("ask: ") + text;
        // Once the script is used up, every further question is answered no.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void showErrorReport(const QStringList& lines) override
    {
        // Joining the lines with '|' keeps a two-line report in one log entry, for example
        // "report: Hata     : E|Açıklama : x".
        log << QStringLiteral("report: ") + lines.join(u'|');
    }
    QString fetchProbe() override
    {
        log << QStringLiteral("probe");
        if (probeFails)
            throw Failure(QStringLiteral("HttpError"), QStringLiteral("Connection refused"));
        return probe;
    }
    QStringList windowCalls;
    bool windowCreated = false;
    bool mainWindowCreated() override { return windowCreated; }
    void quietMainWindow() override
    {
        // Kept apart from log, so the window test checks these calls without repeating the whole
        // reaction.
        windowCalls << QStringLiteral("timer off") << QStringLiteral("hide wait");
    }
    void reconnect() override
    {
        log << QStringLiteral("reconnect");
        if (reconnectFailures > 0) {
            --reconnectFailures;
            // Error 2003 with this text. Once the repeated question is answered no, it is this
            // error that lands in the report, not the lost link.
            throw DatabaseError(2003, QStringLiteral("Can't connect to MySQL server on 'h' (10061)"));
        }
    }
    // Only logged. In the probe-1 row, nothing else follows it in the log.
    void fatalExit(const QString& message) override { log << QStringLiteral("fatal: ") + message; }
};

// The lost-link question as logged; it appears once for each time it is asked.
const QString kAsk = QStringLiteral("ask: Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?");
const QString kGone = QStringLiteral("SQL Error: MySQL server has gone away");

} // namespace

class TestFailureHandler final : public QObject
{
    Q_OBJECT

private slots:
    // Resets the shared session state between tests.
    void init() { reset_session_state(); }

    void reportLinesArePadded()
    {
        const QStringList lines = error_report_lines(QStringLiteral("DatabaseError"), QStringLiteral("x"));
        QCOMPARE(lines,
            QStringList({ QStringLiteral("Hata     : DatabaseError"), QStringLiteral("Açıklama : x") }));
        // Both labels are padded to nine characters ("Hata" plus five spaces, "Açıklama" plus
        // one), so both colons sit at index 9.
        QCOMPARE(lines.at(0).indexOf(u':'), lines.at(1).indexOf(u':'));
    }

    void reactions_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QStringList>("expected");
        // The prefix every report row shares; the class is "E" because reactions() always passes
        // "E".
        const QString report = QStringLiteral("report: Hata     : E|Açıklama : ");
        // A 404 and a refused user each get one plain message with no question, probe or report.
        QTest::newRow("404") << "HTTP/1.1 404 Not Found" << QList<bool>() << "0"
                             << QStringList { QStringLiteral(
                                    "message: Bağlantı Dosyası Bulunamadı.Lütfen Dervani İle Görüşünüz !") };
        QTest::newRow("refused user")
            << "Access denied for user 'A'@'h' (using password: YES)" << QList<bool>() << "0"
            << QStringList { QStringLiteral("message: Geçersiz Kullanıcı !") };
        QTest::newRow("other") << "Table 'x' doesn't exist" << QList<bool>() << "0"
                               << QStringList { report + QStringLiteral("Table 'x' doesn't exist") };
        // No to the lost-link question: the question, then the ordinary report of the original
        // failure.
        QTest::newRow("lost, no") << kGone << QList<bool> { false } << "0"
                                  << QStringList { kAsk, report + kGone };
        // Yes with the probe at "0": the probe, then the reconnect, and nothing more.
        QTest::newRow("lost, yes, probe 0")
            << kGone << QList<bool> { true } << "0"
            << QStringList { kAsk, QStringLiteral("probe"), QStringLiteral("reconnect") };
        // Probe "1" ends the program with the fatal message instead of reconnecting.
        QTest::newRow("lost, yes, probe 1")
            << kGone << QList<bool> { true } << "1"
            << QStringList { kAsk, QStringLiteral("probe"),
                   QStringLiteral("fatal: Internet Bağlantınız Koptu. Program Kapatılacaktır. Lütfen Tekrar "
                                  "Giriş Yapınız !") };
        // Only a bare "0" counts as zero. With a trailing CRLF, and in the next row with any other
        // text, the probe leads to the report.
        QTest::newRow("lost, yes, probe 0 with line end")
            << kGone << QList<bool> { true } << "0\r\n"
            << QStringList { kAsk, QStringLiteral("probe"), report + kGone };
        QTest::newRow("lost, yes, probe other")
            << kGone << QList<bool> { true } << "bakim"
            << QStringList { kAsk, QStringLiteral("probe"), report + kGone };
    }

    void reactions()
    {
        QFETCH(QString, message);
        QFETCH(QList<bool>, answers);
        QFETCH(QString, probe);
        QFETCH(QStringList, expected);
        FakePorts ports;
        ports.answers = answers;
        ports.probe = probe;
        // The class "E" shows up in the report line as "Hata     : E".
        ApplicationEvents1Exception(QStringLiteral("E"), message, ports);
        QCOMPARE(ports.log, expected);
    }

    void failedProbeFetchShowsTheReport()
    {
        FakePorts ports;
        ports.answers = { true };
        // Yes first, so the probe is fetched and throws.
        ports.probeFails = true;
        ApplicationEvents1Exception(QStringLiteral("E"), kGone, ports);
        QCOMPARE(ports.log,
            QStringList({ kAsk, QStringLiteral("probe"),
                QStringLiteral("report: Hata     : HttpError|Açıklama : Connection refused") }));
    }

    // A reconnect that fails asks again; a "no" then reports the connect failure.
    void failedReconnectAsksAgain()
    {
        FakePorts ports;
        ports.answers = { true, false };
        // The first reconnect throws, so the handler asks again. The scripted no then reports the
        // connect error, not the lost link.
        ports.reconnectFailures = 1;
        ApplicationEvents1Exception(QStringLiteral("E"), kGone, ports);
        QCOMPARE(ports.log,
            QStringList({ kAsk, QStringLiteral("probe"), QStringLiteral("reconnect"), kAsk,
                QStringLiteral("report: Hata     : DatabaseError|Açıklama : Can't connect to MySQL server on "
                               "'h' (10061)") }));
    }

    void timersOffOnlyWithTheMainWindow()
    {
        FakePorts ports;
        // No scripted answers here, so the question gets a no. With windowCreated false, no
        // main-window calls are made.
        ApplicationEvents1Exception(QStringLiteral("E"), kGone, ports);
        QVERIFY(ports.windowCalls.isEmpty());

        ports.windowCreated = true;
        // With the window created, quietMainWindow is called once, adding both entries in this
        // order.
        ApplicationEvents1Exception(QStringLiteral("E"), kGone, ports);
        QCOMPARE(
            ports.windowCalls, QStringList({ QStringLiteral("timer off"), QStringLiteral("hide wait") }));
    }

    // The conditions the connection reports, against a real server of this test's own that
    // it can stop: each failure's text leads to the intended reaction.
    void realServerConditions()
    {
        if (!TestDatabase::available())
            QSKIP("no test database server (run through scripts/test)");
        TestDatabase db;
        db.create(QStringLiteral("test_failure_handler"));

        Connection c;
        // Runs one statement and classifies the DatabaseError it raises. A statement that succeeds
        // yields ErrorReport, so each comparison below passes only if a failure of the expected
        // kind is raised.
        auto reactionOf = [&c](const QString& sql) {
            try {
                Query q(c);
                q.setSql(sql);
                q.execSql();
            } catch (const DatabaseError& e) {
                return classify_failure(e.message());
            }
            return FailureReaction::ErrorReport;
        };

        // wrong password
        ConnectionSettings s = db.userSettings(QStringLiteral("120.01.001"));
        // The wrong password must come back as InvalidUser.
        s.password = QStringLiteral("yanlis");
        c.setSettings(s);
        try {
            c.open();
            QFAIL("connected");
        } catch (const DatabaseError& e) {
            QCOMPARE(classify_failure(e.message()), FailureReaction::InvalidUser);
        }

        // wrong port
        s = db.userSettings(QStringLiteral("120.01.001"));
        // Nothing listens on port 1; that connect failure must count as a lost link.
        s.port = 1;
        c.setSettings(s);
        try {
            c.open();
            QFAIL("connected");
        } catch (const DatabaseError& e) {
            QCOMPARE(classify_failure(e.message()), FailureReaction::ReconnectQuestion);
        }

        // killed while a write ran: not repeated, the question comes up
        c.setSettings(db.userSettings(QStringLiteral("120.01.001")));
        c.open();
        // The customer role gets insert on t, so the insert below starts and is still sleeping
        // when the kill arrives.
        db.clientSql(QStringLiteral("create table t (v int); grant insert on t to ") + db.customerRole());
        const unsigned long id = c.sessionId();
        // The kill goes to the node that holds this session, on that node's admin port.
        const unsigned int node = adminSettingsForNodeOf(db, c).port;
        QProcess killer;
        // Waits 0.3 s, then kills the session from outside while the insert is still in its 1.5 s
        // sleep.
        killer.start(QStringLiteral("bash"),
            { QStringLiteral("-c"),
                QStringLiteral("sleep 0.3; mariadb --no-defaults -h127.0.0.1 -P%1 -uroot -e 'kill %2'")
                    .arg(node)
                    .arg(id) });
        QCOMPARE(reactionOf(QStringLiteral("insert into t select sleep(1.5)")),
            FailureReaction::ReconnectQuestion);
        // Lets the kill command finish before the QProcess goes out of scope.
        killer.waitForFinished();

        // the server stopped: a server of our own, so that the shared one keeps running
        QTemporaryDir dir;
        const QString lib = TestDatabase::sourceDir() + QStringLiteral("/scripts/lib/mariadb.sh");
        // Sources the project's mariadb shell library and runs one function from it, waiting up to
        // 120 s. It returns the trimmed standard output, which db_free_port uses to hand back the
        // port.
        auto sh = [&](const QString& script) {
            QProcess p;
            p.start(QStringLiteral("bash"),
                { QStringLiteral("-c"), QStringLiteral("source '%1'; %2").arg(lib, script) });
            p.waitForFinished(120000);
            return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        };
        // A free port from 25306 upward, for a server in the temporary directory.
        const QString port = sh(QStringLiteral("db_free_port 25306"));
        sh(QStringLiteral("db_start '%1' %2").arg(dir.path(), port));
        ConnectionSettings own;
        own.host = QStringLiteral("127.0.0.1");
        own.port = port.toUInt();
        own.user = QStringLiteral("root");
        c.setSettings(own);
        c.open();
        // Stopped while c still holds an open link to it.
        sh(QStringLiteral("db_stop '%1'").arg(dir.path()));
        // the link is found dead before sending; reconnecting finds nobody listening
        QCOMPARE(
            reactionOf(QStringLiteral("insert into mysql.t values(1)")), FailureReaction::ReconnectQuestion);
        // A second statement, after the link is known to be dead, must also classify as a lost
        // link.
        QCOMPARE(reactionOf(QStringLiteral("select 1")), FailureReaction::ReconnectQuestion);
    }
};

QTEST_GUILESS_MAIN(TestFailureHandler)
#include "test_failure_handler.moc"
