/*
 * Unit tests for the parsing and classification helpers behind parts-list import, run with no
 * widgets or database. Each data-driven test has a _data slot that fills named columns and rows,
 * and a matching slot that fetches one row per run, so every quantity cell, pasted text or
 * candidate set is checked on its own. The checks go from single quantity cells, through whole
 * pasted texts and the line limit, to file decoding, the text of the look-up statement, and the
 * status chosen from a line's candidates.
 */
#include "basket/parts_list.h"

#include <QTest>

// Reading a pasted parts list: separators, quantities, header, blank lines, refusals; the
// file decoding; the look-up statement's quoting; the status of a line from its candidates.
class TestPartsList final : public QObject
{
    Q_OBJECT

private slots:
    void quantity_data()
    {
        // Each row gives a quantity cell, whether it parses, and the value expected when it does;
        // value is ignored for refused cells.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12" << true << 12.0;
        QTest::newRow("decimal comma") << "2,5" << true << 2.5;
        QTest::newRow("decimal point") << "2.5" << true << 2.5;
        // Both "2.5" and "1.000" are accepted with a point, yet must read as 2.5 and 1000, so the
        // parser has to tell a decimal point from a thousands point.
        QTest::newRow("thousands point") << "1.000" << true << 1000.0;
        QTest::newRow("thousands and comma") << "1.250,5" << true << 1250.5;
        QTest::newRow("blanks inside") << " 1 000 " << true << 1000.0;
        QTest::newRow("plus sign") << "+3" << true << 3.0;
        QTest::newRow("word") << "iki" << false << 0.0;
        QTest::newRow("unit appended") << "3 adet" << false << 0.0;
        QTest::newRow("two decimal separators") << "1,2,3" << false << 0.0;
        QTest::newRow("mixed points") << "1.2.3" << false << 0.0;
        // Negative quantities are refused rather than parsed, as is an empty cell.
        QTest::newRow("negative") << "-2" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void quantity()
    {
        QFETCH(QString, cell);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // v starts at -1 so a parser that reports success without writing the value fails the
        // comparison below, since every expected value is positive.
        double v = -1;
        QCOMPARE(parse_parts_list_quantity(cell, &v), ok);
        // The output is compared only on success; what a refused cell leaves in v is not checked.
        if (ok)
            QCOMPARE(v, value);
    }

    // Each text holds one item line (after an optional header): its code and quantity.
    void oneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("valid");
        // The quantity comes from the second cell; extra cells such as a name or a price are
        // ignored.
        QTest::newRow("tab") << "AB-12\t3"
                             << "AB-12" << 3.0 << true;
        QTest::newRow("tab, extra cells") << "AB-12\t3\tFren balatası\t120,50"
                                          << "AB-12" << 3.0 << true;
        QTest::newRow("semicolon, decimal comma") << "AB-12;2,5"
                                                  << "AB-12" << 2.5 << true;
        QTest::newRow("comma csv") << "AB-12,4"
                                   << "AB-12" << 4.0 << true;
        QTest::newRow("csv quoted quantity") << "AB-12,\"2,5\",x"
                                             << "AB-12" << 2.5 << true;
        QTest::newRow("blank then decimal comma") << "AB-12 2,5"
                                                  << "AB-12" << 2.5 << true;
        QTest::newRow("blanks") << "  AB-12    7  "
                                << "AB-12" << 7.0 << true;
        // A code with no quantity, or with an empty quantity cell, gets quantity 1 and stays
        // valid.
        QTest::newRow("missing quantity") << "AB-12"
                                          << "AB-12" << 1.0 << true;
        QTest::newRow("empty quantity cell") << "AB-12\t"
                                             << "AB-12" << 1.0 << true;
        // CRLF endings and a header line are both handled; only the last entry is compared, so the
        // header must not be the entry returned.
        QTest::newRow("crlf and header") << "Stok Kodu\tMiktar\r\nAB-12\t2\r\n"
                                         << "AB-12" << 2.0 << true;
        QTest::newRow("one-column header") << "Kod\nAB-12"
                                           << "AB-12" << 1.0 << true;
        QTest::newRow("byte order mark") << QString(QChar(0xFEFF)) + "AB-12;5"
                                         << "AB-12" << 5.0 << true;
        QTest::newRow("quote and backslash kept") << "A\"B\\12\t2"
                                                  << "A\"B\\12" << 2.0 << true;
        QTest::newRow("csv quoted code") << "\"A;B\";2"
                                         << "A;B" << 2.0 << true;
        // Zero and a word each give an invalid quantity of 0 but still leave the line as an entry;
        // the leading "X\t1" line keeps the tested line from being the first one, which could be
        // read as a header.
        QTest::newRow("zero") << "X\t1\nAB-12\t0"
                              << "AB-12" << 0.0 << false;
        QTest::newRow("word after a first line") << "X\t1\nAB-12\tiki"
                                                 << "AB-12" << 0.0 << false;
    }
    void oneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QFETCH(double, quantity);
        QFETCH(bool, valid);
        // The parse must succeed with an empty error, and only the last entry is checked, so rows
        // can vary the header and preceding lines freely.
        const PartsListParse p = parse_parts_list(text);
        QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
        QVERIFY(!p.entries.isEmpty());
        const PartsListEntry& e = p.entries.last();
        QCOMPARE(e.code, code);
        QCOMPARE(e.quantityValid, valid);
        QCOMPARE(e.quantity, quantity);
    }

    void lineNumbersSkipBlankLines()
    {
        const PartsListParse p = parse_parts_list(QStringLiteral("Kod;Adet\n\nAB;1\n   \t \n;\nCD;2\n"));
        // headerLine is 1-based; 0 means no header, as the next test shows.
        QCOMPARE(p.headerLine, 1);
        QCOMPARE(p.entries.size(), 2);
        QCOMPARE(p.entries.at(0).line, 3);
        QCOMPARE(p.entries.at(1).line, 6);
        QCOMPARE(p.entries.at(1).code, QStringLiteral("CD"));
    }

    void firstLineWithNumberIsData()
    {
        // A first line whose second cell is a number is data, so both lines are entries.
        const PartsListParse p = parse_parts_list(QStringLiteral("AB\t2\nCD\t3"));
        QCOMPARE(p.headerLine, 0);
        QCOMPARE(p.entries.size(), 2);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("only blanks") << "  \n\t\n  ";
        QTest::newRow("only a header") << "Stok Kodu\tMiktar\n";
        // One line over kPartsListMaxLines refuses the whole list: an error and no entries, not a
        // shortened list.
        QTest::newRow("too many lines") << QStringLiteral("AB\t1\n").repeated(kPartsListMaxLines + 1);
    }
    void refused()
    {
        QFETCH(QString, text);
        const PartsListParse p = parse_parts_list(text);
        QVERIFY(!p.error.isEmpty());
        QVERIFY(p.entries.isEmpty());
    }

    // The limit counts items: a header above 1000 data lines is no 1001st line, 1001 data
    // lines are refused whether a header stands above them or not.
    void limitCountsDataLines_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1000 lines") << QString() << kPartsListMaxLines << true;
        QTest::newRow("header and 1000 lines")
            << QStringLiteral("Stok Kodu\tMiktar\n") << kPartsListMaxLines << true;
        QTest::newRow("header, blanks and 1000 lines")
            << QStringLiteral("Kod;Adet\n\n  \n") << kPartsListMaxLines << true;
        QTest::newRow("header and 1001 lines")
            << QStringLiteral("Stok Kodu\tMiktar\n") << kPartsListMaxLines + 1 << false;
    }
    void limitCountsDataLines()
    {
        QFETCH(QString, header);
        QFETCH(int, lines);
        QFETCH(bool, accepted);
        // A refusal's error must begin with "Liste N satır", where N counts only data lines, e.g.
        // 1001 with the header left out.
        const PartsListParse p = parse_parts_list(header + QStringLiteral("AB\t1\n").repeated(lines));
        QCOMPARE(p.error.isEmpty(), accepted);
        QCOMPARE(p.entries.size(), accepted ? lines : 0);
        if (!accepted)
            QVERIFY2(p.error.startsWith(QStringLiteral("Liste %1 satır").arg(lines)), qPrintable(p.error));
    }

    void tenThousandLinesNamesTheCount()
    {
        // The error names the real number of lines read, 10000, not the limit.
        const PartsListParse p = parse_parts_list(QStringLiteral("AB\t1\n").repeated(10000));
        QVERIFY(p.error.contains(QStringLiteral("10000")));
    }

    void decode()
    {
        QString text;
        QString error;
        // UTF-8 with a leading byte order mark decodes, and the mark does not end up in the first
        // code.
        QVERIFY(decode_parts_list_file(QByteArray("\xEF\xBB\xBF"
                                                  "AB\xC4\x9E;2\n"),
            &text, &error));
        QCOMPARE(parse_parts_list(text).entries.value(0).code, QStringLiteral("ABĞ"));
        // the same letter as a Turkish Windows spreadsheet saves it
        QVERIFY(decode_parts_list_file(QByteArray("AB\xD0;2\n"), &text, &error));
        QCOMPARE(parse_parts_list(text).entries.value(0).code, QStringLiteral("ABĞ"));
        // Binary content is refused with a non-empty error; the explicit length 16 keeps the
        // embedded zero bytes, which QByteArray(const char*) would stop at.
        QVERIFY(!decode_parts_list_file(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), &text, &error));
        QVERIFY(!error.isEmpty());
        // Control characters alone are refused too, even with no zero bytes.
        QVERIFY(
            !decode_parts_list_file(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0e"), &text, &error));
    }

    // Whatever a code holds stays inside its literal: the statement is one statement.
    void lookupStatementQuotes()
    {
        // Code a tries to close its literal with a double quote and append more SQL; code b ends
        // in a backslash that could escape the closing quote.
        PartsListEntry a;
        a.line = 2;
        a.code = QStringLiteral("X\" union select 1,2,3 -- ");
        PartsListEntry b;
        b.line = 7;
        b.code = QStringLiteral("Y\\");
        // Each entry's line and code become one row of the derived table k, joined with union all,
        // which is matched against stock codes, OEM numbers through fn_oem_sade, and old numbers.
        const QString sql = parts_list_lookup_statement({ a, b });
        QVERIFY(sql.startsWith(QStringLiteral("select k.satir,m.stok_kodu,1 kaynak from (select 2 satir,")));
        // Double quote and backslash are each escaped with a backslash, so a's text stays inside
        // one literal and b's backslash is doubled.
        QVERIFY(sql.contains(QStringLiteral("select 2 satir,\"X\\\" union select 1,2,3 -- \" kod")));
        QVERIFY(sql.contains(QStringLiteral("union all select 7,\"Y\\\\\")")));
        QVERIFY(sql.contains(QStringLiteral("o.oem_no_sade=fn_oem_sade(k.kod)")));
        QVERIFY(sql.contains(QStringLiteral("e.eski_numara=k.kod")));
        // Results are ordered by line, then kaynak (the first branch carries 1), then stock code.
        QVERIFY(sql.endsWith(QStringLiteral("order by satir,kaynak,stok_kodu")));
    }

    void classify_data()
    {
        // byCode and byNumber are the codes matched by stock code and by number; chosen is the
        // code written out, empty when none is picked.
        QTest::addColumn<QStringList>("byCode");
        QTest::addColumn<QStringList>("byNumber");
        QTest::addColumn<bool>("quantityValid");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("chosen");
        const auto s = [](PartsListStatus st) { return static_cast<int>(st); };
        QTest::newRow("stock code") << QStringList { "A" } << QStringList() << true
                                    << s(PartsListStatus::Found) << "A";
        // An exact stock-code match is chosen even when numbers also match.
        QTest::newRow("stock code wins over numbers")
            << QStringList { "A" } << QStringList { "B", "C" } << true << s(PartsListStatus::Found) << "A";
        QTest::newRow("one number") << QStringList() << QStringList { "B" } << true
                                    << s(PartsListStatus::Found) << "B";
        // Two or more number matches with no code match are ambiguous and choose nothing.
        QTest::newRow("several numbers")
            << QStringList() << QStringList { "B", "C" } << true << s(PartsListStatus::Ambiguous) << "";
        QTest::newRow("nothing") << QStringList() << QStringList() << true << s(PartsListStatus::NotFound)
                                 << "";
        // An invalid quantity yields NotANumber rather than Found, but the matched code is still
        // written out.
        QTest::newRow("bad quantity")
            << QStringList { "A" } << QStringList() << false << s(PartsListStatus::NotANumber) << "A";
    }
    void classify()
    {
        QFETCH(QStringList, byCode);
        QFETCH(QStringList, byNumber);
        QFETCH(bool, quantityValid);
        QFETCH(int, status);
        QFETCH(QString, chosen);
        PartsListEntry e;
        e.quantityValid = quantityValid;
        // got starts as "old" so each row shows the output is overwritten, including with an empty
        // string.
        QString got = QStringLiteral("old");
        QCOMPARE(static_cast<int>(classify_parts_list_candidates(e, { byCode, byNumber }, &got)), status);
        QCOMPARE(got, chosen);
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which suffices because these tests create no
// widget.
QTEST_GUILESS_MAIN(TestPartsList)
#include "test_parts_list.moc"
