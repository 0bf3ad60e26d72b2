/*
 * Checks show_coded_message, which looks up a code's text on the connection it is given and shows
 * it in a dialog logged as "Tmesaj_var". initTestCase adds two rows to the description list and
 * opens the test's own connection as a customer. Each data row queues an Ok answer, so the dialog
 * closes without a user, and exactly one dialog is logged.
 */
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "data/connection.h"
#include "test_database.h"

#include <QTest>

// Message texts by code from the server's list, shown in the message dialog.
class TestCodedMessage final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    // the test's own link: the text is read on the connection given
    Connection m_connection;

private slots:
    void initTestCase()
    {
        if (!m_db.create(QStringLiteral("test_coded_message"), 10))
            QSKIP("no test database server (run through scripts/test)");
        // Adds a two-line text and a code that holds a double quote, next to the rows the database
        // already has, such as K005.
        m_db.adminSql(QStringLiteral("insert into kivra_aciklama_listesi(kodu, aciklama) values "
                                     "('K900', 'Çok satırlı\\r\\naçıklama'), ('K\"01', 'tırnaklı kod')"));
        // Opened as a customer, separate from the admin link used above for the inserts.
        m_connection.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
        m_connection.open();
    }

    void cleanupTestCase() { m_connection.close(); }

    void init()
    {
        // Reset for every row, so the log holds only this row's dialog.
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void showsTheTextOfTheCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // Shown for an unknown code, an empty code, and a code that tries to change the statement.
        const QString missing
            = QStringLiteral("Açıklama Listesinde Aranılan Kod Bulunamadı. Satıcınızla Görüşünüz !");
        QTest::newRow("K005")
            << QStringLiteral("K005")
            << QStringLiteral(
                   "Dosya Oluşturulamadı. Dosya Başka Bir Program Tarafından Kullanılıyor Olabilir !");
        // Spaces and a tab around the code are ignored, so this finds the same row as "K005".
        QTest::newRow("trimmed")
            << QStringLiteral("  K005 \t")
            << QStringLiteral(
                   "Dosya Oluşturulamadı. Dosya Başka Bir Program Tarafından Kullanılıyor Olabilir !");
        // The expected text has only a line feed between the two lines.
        QTest::newRow("two lines") << QStringLiteral("K900") << QStringLiteral("Çok satırlı\naçıklama");
        QTest::newRow("unknown") << QStringLiteral("K999") << missing;
        QTest::newRow("empty") << QString() << missing;
        // a quote in the code is part of the value, not of the statement
        QTest::newRow("quote in the code") << QStringLiteral("K\"01") << QStringLiteral("tırnaklı kod");
        // Gets the not-found text, so the quotes stayed inside the value and matched no row.
        QTest::newRow("statement in the code") << QStringLiteral("x\" or \"1\"=\"1") << missing;
    }

    void showsTheTextOfTheCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        DialogHook::queueAnswer(DialogAnswer::Ok);
        show_coded_message(m_connection, code);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().kind, QStringLiteral("Tmesaj_var"));
        QCOMPARE(DialogHook::log().constFirst().text, text);
    }
};

QTEST_MAIN(TestCodedMessage)
#include "test_coded_message.moc"
