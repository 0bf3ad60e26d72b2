/*
 * Checks that mailto_url puts the address in the path and the subject and body into exactly two
 * query items that decode back to what was passed in, with every body line end turned into CR LF.
 * The data-driven test runs five rows through the same checks, and encodedForm pins the exact
 * encoded bytes for one input.
 */
#include "common/mail_compose.h"

#include <QTest>
#include <QUrlQuery>

// The "mailto:" address of a composed mail.
class TestMailCompose final : public QObject
{
    Q_OBJECT

private slots:
    void fieldsSurviveEncoding_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expectedBody");
        QTest::newRow("plain") << QStringLiteral("konu") << QStringLiteral("metin")
                               << QStringLiteral("metin");
        QTest::newRow("Turkish") << QStringLiteral("120.01.001-Dervani Sipariş Hatası")
                                 << QStringLiteral("İĞÜŞÖÇ ığüşöç") << QStringLiteral("İĞÜŞÖÇ ığüşöç");
        // If & and = in the subject were left unescaped, a&body=x would split into a third query
        // item, which the count check of two would catch.
        QTest::newRow("delimiters") << QStringLiteral("a&body=x") << QStringLiteral("?&=+#%/;")
                                    << QStringLiteral("?&=+#%/;");
        // LF, CR LF and a lone CR are each expected to become CR LF, so a\nb\r\nc\rd gives
        // a\r\nb\r\nc\r\nd. The subject is compared unchanged.
        QTest::newRow("line ends become CR LF")
            << QStringLiteral("k") << QStringLiteral("a\nb\r\nc\rd") << QStringLiteral("a\r\nb\r\nc\r\nd");
        // Empty fields must still produce both query items, so the count stays two.
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    void fieldsSurviveEncoding()
    {
        QFETCH(QString, subject);
        QFETCH(QString, body);
        QFETCH(QString, expectedBody);
        const QUrl url = mailto_url(QStringLiteral("destek@velmora.com.tr"), subject, body);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("destek@velmora.com.tr"));
        const QUrlQuery query(url);
        QCOMPARE(query.queryItems().size(), 2);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), expectedBody);
        // what a mail program receives: one line, nothing but unreserved characters and escapes
        const QByteArray encoded = url.toEncoded();
        QVERIFY(!encoded.contains(' ') && !encoded.contains('\n') && !encoded.contains('#'));
    }

    void encodedForm()
    {
        const QUrl url = mailto_url(
            QStringLiteral("destek@velmora.com.tr"), QStringLiteral("a b"), QStringLiteral("ç\r\n"));
        // The space becomes %20, not +. The ç becomes its escaped UTF-8 bytes %C3%A7, and CR LF
        // becomes %0D%0A.
        QCOMPARE(url.toEncoded(),
            QByteArrayLiteral("mailto:destek@velmora.com.tr?subject=a%20b&body=%C3%A7%0D%0A"));
    }
};

QTEST_MAIN(TestMailCompose)
#include "test_mail_compose.moc"
