/*
 * Checks that classify_failure maps raw failure messages to a FailureReaction, and that
 * failure_reaction_message gives the user text for three of the reactions. Each row name starts
 * with the number of the rule it exercises. Rows such as "2 wins over 10061" and "6 before 8" fix
 * which reaction wins when a message matches more than one rule. Rows like "must equal", "other
 * case" and "short" show where a near miss falls through to ErrorReport.
 */
#include "data/failure_reaction.h"

#include <QTest>

class TestFailureReaction final : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a message exactly as it could arrive with the reaction it must produce. Any
    // message that matches no rule ends in ErrorReport.
    void classify_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<FailureReaction>("reaction");
        const auto reconnect = FailureReaction::ReconnectQuestion;
        QTest::newRow("1 404") << "HTTP/1.1 404 Not Found" << FailureReaction::ConnectionFileMissing;
        // Leading spaces and the trailing CRLF are ignored. The next row shows that the status
        // text is still compared case-sensitively, so an upper-case variant is only an
        // ErrorReport.
        QTest::newRow("1 404 trimmed") << "  HTTP/1.1 404 Not Found\r\n"
                                       << FailureReaction::ConnectionFileMissing;
        QTest::newRow("1 404 other case") << "HTTP/1.1 404 NOT FOUND" << FailureReaction::ErrorReport;
        QTest::newRow("2 access denied")
            << "Access denied for user 'X'@'10.0.0.1' (using password: YES)" << FailureReaction::InvalidUser;
        // This text matches both the access-denied rule and the "(10061)" rule and yields
        // InvalidUser, so the access check is tried first.
        QTest::newRow("2 wins over 10061")
            << "Access denied for user (10061)" << FailureReaction::InvalidUser;
        QTest::newRow("3 gone away") << "SQL Error: MySQL server has gone away" << reconnect;
        // The gone-away text must equal the whole message: one extra character after it sends the
        // message to ErrorReport.
        QTest::newRow("3 must equal")
            << "SQL Error: MySQL server has gone away!" << FailureReaction::ErrorReport;
        QTest::newRow("4 socket error") << "Lost connection to MySQL server during query\r\nSocket error on "
                                           "read. WSAGetLastError return 10054($2746)"
                                        << reconnect;
        // The number counts wherever it appears, even inside an unrelated duplicate-key message.
        QTest::newRow("5 10053 anywhere") << "Duplicate entry 'A10053' for key 'x'" << reconnect;
        QTest::newRow("6 10061") << "Socket Error # 10061" << reconnect;
        QTest::newRow("7 10054($2746)") << "read 10054($2746) x" << reconnect;
        QTest::newRow("8 can't connect")
            << "Can't connect to MySQL server on 'db.example' (11001)" << reconnect;
        QTest::newRow("6 before 8") << "Can't connect to MySQL server on '127.0.0.1' (10061)" << reconnect;
        QTest::newRow("9 socket class") << " EldSocketError " << reconnect;
        // 56 filler characters put "(10061)" at index 56, which is position 57 counted from one.
        QTest::newRow("10 position 57") << QString(56, u'x') + QStringLiteral("(10061)") << reconnect;
        QTest::newRow("11 lost") << "SQL Error: Lost connection to MySQL server during query" << reconnect;
        // The lower-cased version of the lost-connection text is not recognised, so this match is
        // case-sensitive.
        QTest::newRow("11 case") << "sql error: lost connection to mysql server during query"
                                 << FailureReaction::ErrorReport;
        QTest::newRow("12 other") << "Table 'x.y' doesn't exist" << FailureReaction::ErrorReport;
        QTest::newRow("12 empty") << "" << FailureReaction::ErrorReport;
        // A bracketed number close to the recognised ones still matches no rule.
        QTest::newRow("12 short") << "(10062)" << FailureReaction::ErrorReport;
    }

    void classify()
    {
        QFETCH(QString, message);
        QFETCH(FailureReaction, reaction);
        QCOMPARE(classify_failure(message), reaction);
    }

    void texts()
    {
        // ErrorReport has no text checked here.
        QCOMPARE(failure_reaction_message(FailureReaction::ConnectionFileMissing),
            QStringLiteral("Bağlantı Dosyası Bulunamadı.Lütfen Dervani İle Görüşünüz !"));
        QCOMPARE(
            failure_reaction_message(FailureReaction::InvalidUser), QStringLiteral("Geçersiz Kullanıcı !"));
        QCOMPARE(failure_reaction_message(FailureReaction::ReconnectQuestion),
            QStringLiteral("Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?"));
    }
};

QTEST_GUILESS_MAIN(TestFailureReaction)
#include "test_failure_reaction.moc"
