/*
 * Checks the SQL text helpers against tables of inputs and expected strings. The helpers covered
 * are sql_quote at both quoting levels, sql_like_text, number_to_sql_text, decimal_point and
 * date_to_sql_text. Each _data slot adds named columns and rows, and the slot of the same name
 * without _data runs once per row. QFETCH reads the columns by name and type, so renaming a column
 * on only one side makes that test fail.
 */
#include "data/sql_text.h"

#include <QTest>

class TestSqlText final : public QObject
{
    Q_OBJECT

private slots:
    // The nested column is the direct result with every backslash doubled. For example, A"B quotes
    // directly as "A\"B" and nested as "A\\"B". The surrounding double quotes stay single in both
    // columns.
    void quote_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("direct");
        QTest::addColumn<QString>("nested");
        QTest::newRow("plain") << "ABC 12"
                               << "\"ABC 12\""
                               << "\"ABC 12\"";
        QTest::newRow("empty") << ""
                               << "\"\""
                               << "\"\"";
        QTest::newRow("double quote") << "A\"B"
                                      << "\"A\\\"B\""
                                      << "\"A\\\\\"B\"";
        QTest::newRow("apostrophe") << "O'NEIL"
                                    << "\"O\\'NEIL\""
                                    << "\"O\\\\\\'NEIL\"";
        QTest::newRow("backslash") << "A\\B"
                                   << "\"A\\\\B\""
                                   << "\"A\\\\\\\\B\"";
        // sql_quote leaves the percent sign alone; escaping wildcards is left to sql_like_text.
        QTest::newRow("percent kept") << "50%"
                                      << "\"50%\""
                                      << "\"50%\"";
        // A carriage return and a line feed become the two-character escapes \r and \n, so the
        // quoted text stays on one line.
        QTest::newRow("line breaks") << "A\r\nB"
                                     << "\"A\\r\\nB\""
                                     << "\"A\\\\r\\\\nB\"";
        // A lone NUL character becomes backslash-zero, not a raw zero code.
        QTest::newRow("nul") << QString(QChar(0)) << "\"\\0\""
                             << "\"\\\\0\"";
        // Letters outside ASCII pass through unescaped at both levels.
        QTest::newRow("turkish") << "ŞİĞ"
                                 << "\"ŞİĞ\""
                                 << "\"ŞİĞ\"";
    }

    void quote()
    {
        QFETCH(QString, value);
        QFETCH(QString, direct);
        QFETCH(QString, nested);
        QCOMPARE(sql_quote(value), direct);
        QCOMPARE(sql_quote(value, SqlQuoteLevel::InsideSingleQuoted), nested);
    }

    void likeText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "FREN"
                               << "FREN";
        // A backslash goes before % and _, and a backslash itself is doubled. No quotes are added,
        // so the result still has to be quoted before use.
        QTest::newRow("wildcards") << "50%_X"
                                   << "50\\%\\_X";
        QTest::newRow("backslash") << "A\\B"
                                   << "A\\\\B";
    }

    void likeText()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(sql_like_text(value), expected);
    }

    // Magnitudes from 0.00001 up to 15 integer digits are written in fixed notation with no
    // separators. Smaller and larger values switch to a capital-E exponent with no leading zeros
    // or plus sign, keeping 15 significant digits. For example, 1234567890123456 becomes
    // 1.23456789012346E15.
    void numberToSqlText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("twelve and a half") << 12.5 << "12.5";
        QTest::newRow("three") << 3.0 << "3";
        QTest::newRow("minus one and a quarter") << -1.25 << "-1.25";
        QTest::newRow("no separators") << 1234567.5 << "1234567.5";
        QTest::newRow("one millionth") << 0.000001 << "1E-6";
        QTest::newRow("smallest fixed") << 0.00001 << "0.00001";
        QTest::newRow("just below") << 0.0000099 << "9.9E-6";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("16 integer digits") << 1234567890123456.0 << "1.23456789012346E15";
        // 0.1 + 0.2 is not exactly 0.3 as a double, but rounding to 15 significant digits prints
        // 0.3.
        QTest::newRow("15 significant") << 0.1 + 0.2 << "0.3";
        QTest::newRow("large exponent") << 1.5e20 << "1.5E20";
        QTest::newRow("negative small") << -0.0000025 << "-2.5E-6";
        QTest::newRow("hundred") << 100.0 << "100";
        QTest::newRow("rounded up") << 9.9999999999999999 << "10";
    }

    void numberToSqlText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(number_to_sql_text(value), expected);
    }

    // Every comma becomes a point, throughout a semicolon-separated list and not only in the first
    // number.
    void decimalPoint() { QCOMPARE(decimal_point(QStringLiteral("1,5;2,75")), QStringLiteral("1.5;2.75")); }

    void dateToSqlText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        // The date 1899-12-30 is treated like an invalid date and gives an unquoted null. Other
        // dates are quoted as year.month.day with a two-digit month and day.
        QTest::newRow("zero date") << QDate(1899, 12, 30) << "null";
        QTest::newRow("invalid") << QDate() << "null";
        QTest::newRow("31 January 2024") << QDate(2024, 1, 31) << "\"2024.01.31\"";
    }

    void dateToSqlText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(date_to_sql_text(date), expected);
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "test_sql_text.moc"
