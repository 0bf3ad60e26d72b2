/*
 * Checks the text helpers used for search input, separators, lower-casing, typed-character
 * filtering and the remembered password. The scramble tests also write the scrambled text through
 * IniFile into a temporary directory and read it back. passwordFieldText ties the field filter to
 * the scramble: whatever the field keeps must survive a scramble and unscramble unchanged.
 */
#include "data/text_utils.h"
#include "platform/ini_file.h"

#include <QTemporaryDir>
#include <QTest>

class TestTextUtils final : public QObject
{
    Q_OBJECT

private slots:
    void trimText()
    {
        // Control characters such as \x01 and NUL are trimmed along with blanks, tabs and line
        // breaks. Text made only of blanks comes back empty.
        QCOMPARE(trim_text(QStringLiteral(" \t\r\nabc \x01") + QChar(0)), QStringLiteral("abc"));
        QCOMPARE(trim_text(QStringLiteral("   ")), QString());
    }

    void stripSearchSymbols_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("code") << "AB-12.5/X"
                              << "AB125X";
        QTest::newRow("blanks stay") << "A B?+*\\_"
                                     << "A B";
        QTest::newRow("nothing to strip") << "FREN"
                                          << "FREN";
    }

    void stripSearchSymbols()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(strip_search_symbols(text), expected);
    }

    void appendDashSeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The text is trimmed, and " - " is appended only when something remains. Blank or empty
        // input gives an empty string.
        QTest::newRow("two blanks") << "  "
                                    << "";
        QTest::newRow("blank each side") << " ABC "
                                         << "ABC - ";
        QTest::newRow("empty") << ""
                               << "";
    }

    void appendDashSeparator()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(append_dash_separator(text), expected);
    }

    void stripTrailingDash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Only a dash at the very end is removed, together with the blank before it. A text ending
        // in "- " therefore loses only the dash and the blank before it, keeping the final blank,
        // as the append row shows.
        QTest::newRow("ABC blank dash") << "ABC -"
                                        << "ABC";
        QTest::newRow("ABC blank dash blank") << "ABC - "
                                              << "ABC ";
        QTest::newRow("no dash") << "ABC"
                                 << "ABC";
        QTest::newRow("built by append") << "ABC - DEF - "
                                         << "ABC - DEF ";
        QTest::newRow("dash alone") << "-"
                                    << "";
    }

    void stripTrailingDash()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(strip_trailing_dash(text), expected);
    }

    void turkishLower_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("I İ Ç") << "IİÇ"
                               << "ıiç";
        QTest::newRow("all Turkish capitals") << "ĞÖÜŞ"
                                              << "ğöüş";
        QTest::newRow("latin") << "ABC xyz 123"
                               << "abc xyz 123";
        QTest::newRow("extension") << "JPG"
                                   << "jpg";
        QTest::newRow("BMP") << "BMP"
                             << "bmp";
        QTest::newRow("others unchanged") << "É€"
                                          << "É€";
    }

    void turkishLower()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(turkish_lower(text), expected);
    }

    void scrambleRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one char") << "A";
        QTest::newRow("digits") << "1234";
        QTest::newRow("blanks") << " A B ";
        QTest::newRow("symbols") << "~~~~!@#$^&*()_+{}|:<>?`=[]\\;,./";
        // Tilde and blank are the two ends of the range 32 to 126 that scrambleStaysPrintable
        // walks.
        QTest::newRow("30 tildes") << QString(30, u'~');
        QTest::newRow("30 blanks") << QString(30, u' ');
    }

    // A remembered password goes through the settings file as one line and comes back.
    void scrambleRoundTrip()
    {
        QFETCH(QString, text);
        // scramble_text with true scrambles and with false restores. The length is kept, and any
        // non-empty text must come out different.
        const QString scrambled = scramble_text(text, true);
        QCOMPARE(scrambled.size(), text.size());
        QCOMPARE(scramble_text(scrambled, false), text);
        if (!text.isEmpty())
            QVERIFY(scrambled != text);

        QTemporaryDir dir;
        // The settings file must hand back the scrambled line exactly as written, or unscrambling
        // it would not give the password back.
        IniFile ini(dir.filePath(QStringLiteral("ayarlar.ini")));
        QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), scrambled));
        QCOMPARE(ini.readString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QString()), scrambled);
        QCOMPARE(scramble_text(
                     ini.readString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QString()), false),
            text);
    }

    // Every pair of characters the password field lets through scrambles to codes above the
    // blank, so no scrambled password holds a line break or loses a character to trimming.
    void scrambleStaysPrintable()
    {
        // Walks all 95 × 95 pairs of characters from blank to tilde, scrambling each two-character
        // string.
        for (char16_t a = 32; a < 127; ++a) {
            for (char16_t b = 32; b < 127; ++b) {
                const QString s = scramble_text(QString(QChar(a)) + QChar(b), true);
                QVERIFY(s.at(0).unicode() > 32 && s.at(1).unicode() > 32);
            }
        }
    }

    void passwordFieldText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("refused");
        // The result is upper-cased. Turkish letters become their plain ASCII capitals, and quotes
        // and percent signs are dropped without being reported. Any other character the field
        // cannot carry is dropped and collected in order into the refused text. ß upper-cases to
        // SS, so it is kept as two letters.
        QTest::newRow("ascii, upper case") << "gizli 1!"
                                           << "GIZLI 1!"
                                           << "";
        QTest::newRow("turkish letters become plain") << "şifreİğ"
                                                      << "SIFREIG"
                                                      << "";
        QTest::newRow("quotes and percent swallowed") << "a\"b%c'd"
                                                      << "ABCD"
                                                      << "";
        QTest::newRow("accented letter refused") << "café1"
                                                 << "CAF1"
                                                 << "é";
        QTest::newRow("capital accented letter refused") << "ÉA"
                                                         << "A"
                                                         << "É";
        QTest::newRow("euro sign and tab refused") << "A€\tB"
                                                   << "AB"
                                                   << "€\t";
        QTest::newRow("sharp s as two letters") << "ß"
                                                << "SS"
                                                << "";
    }

    // The password field keeps only what the remembered password can carry.
    void passwordFieldText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, refused);
        QString left;
        const QString text = password_field_text(typed, &left);
        QCOMPARE(text, expected);
        QCOMPARE(left, refused);
        // and what it keeps comes back from the scramble unchanged
        QCOMPARE(scramble_text(scramble_text(text, true), false), text);
    }

    void typedCharacterFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The quote characters and percent are swallowed, and Turkish letters of either case
        // become plain capitals. Every other character, lower-case Latin included, is left as
        // typed.
        QTest::newRow("quotes and percent swallowed") << "A\"B%C'D"
                                                      << "ABCD";
        QTest::newRow("turkish letters") << "ıİçÇöÖşŞğĞüÜ"
                                         << "IICCOOSSGGUU";
        QTest::newRow("others pass") << "fren 12-x"
                                     << "fren 12-x";
    }

    void typedCharacterFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(filter_typed_text(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestTextUtils)
#include "test_text_utils.moc"
