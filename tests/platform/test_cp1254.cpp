/*
 * Checks cp1254_decode and cp1254_encode from several sides: a full 256-byte round trip with one
 * character per byte, listed single bytes both ways, agreement with Qt's system converter where
 * there is one, a Turkish sample with empty input, and '?' for characters the code page cannot
 * hold.
 */
#include "platform/cp1254.h"

#include <QStringDecoder>
#include <QTest>

class TestCp1254 final : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void decodesByte_data();
    void decodesByte();
    void agreesWithSystemConverter();
    void encodesTurkishText();
    void unrepresentableBecomesQuestionMark_data();
    void unrepresentableBecomesQuestionMark();
};

void TestCp1254::everyByteRoundTrips()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));

    const QString text = cp1254_decode(all);
    // One character per byte.
    QCOMPARE(text.size(), 256);
    QCOMPARE(cp1254_encode(text), all);

    // No two bytes share a character, and ASCII is itself.
    for (int b = 0; b < 256; ++b) {
        // indexOf returns the first match, so it equals b only when no earlier byte decoded to the
        // same character.
        QCOMPARE(text.indexOf(text.at(b)), b);
        // Bytes below 0x80 map to themselves; higher bytes never land in ASCII, so they cannot
        // collide with it.
        if (b < 0x80)
            QCOMPARE(text.at(b).unicode(), b);
        else
            QVERIFY2(text.at(b).unicode() >= 0x80, qPrintable(QString::number(b, 16)));
    }
}

void TestCp1254::decodesByte_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");

    QTest::newRow("A") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("low quote") << 0x82 << 0x201A;
    QTest::newRow("florin") << 0x83 << 0x0192;
    QTest::newRow("ellipsis") << 0x85 << 0x2026;
    QTest::newRow("circumflex") << 0x88 << 0x02C6;
    QTest::newRow("per mille") << 0x89 << 0x2030;
    QTest::newRow("S caron") << 0x8A << 0x0160;
    QTest::newRow("OE") << 0x8C << 0x0152;
    QTest::newRow("left quote") << 0x91 << 0x2018;
    QTest::newRow("right double quote") << 0x94 << 0x201D;
    QTest::newRow("en dash") << 0x96 << 0x2013;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("small tilde") << 0x98 << 0x02DC;
    QTest::newRow("trade mark") << 0x99 << 0x2122;
    QTest::newRow("s caron") << 0x9A << 0x0161;
    QTest::newRow("oe") << 0x9C << 0x0153;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    // Unassigned bytes decode to the code point with the same number, which keeps the table
    // one-to-one and lets them round-trip.
    QTest::newRow("unassigned 81") << 0x81 << 0x81;
    QTest::newRow("unassigned 8D") << 0x8D << 0x8D;
    QTest::newRow("unassigned 8E") << 0x8E << 0x8E;
    QTest::newRow("unassigned 8F") << 0x8F << 0x8F;
    QTest::newRow("unassigned 90") << 0x90 << 0x90;
    QTest::newRow("unassigned 9D") << 0x9D << 0x9D;
    QTest::newRow("unassigned 9E") << 0x9E << 0x9E;
    QTest::newRow("no-break space") << 0xA0 << 0xA0;
    QTest::newRow("C cedilla") << 0xC7 << 0x00C7;
    QTest::newRow("G breve") << 0xD0 << 0x011E;
    QTest::newRow("O diaeresis") << 0xD6 << 0x00D6;
    QTest::newRow("U diaeresis") << 0xDC << 0x00DC;
    QTest::newRow("dotted I") << 0xDD << 0x0130;
    QTest::newRow("S cedilla") << 0xDE << 0x015E;
    QTest::newRow("sharp s") << 0xDF << 0x00DF;
    QTest::newRow("c cedilla") << 0xE7 << 0x00E7;
    QTest::newRow("g breve") << 0xF0 << 0x011F;
    QTest::newRow("o diaeresis") << 0xF6 << 0x00F6;
    QTest::newRow("u diaeresis") << 0xFC << 0x00FC;
    QTest::newRow("dotless i") << 0xFD << 0x0131;
    QTest::newRow("s cedilla") << 0xFE << 0x015F;
    QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
}

void TestCp1254::decodesByte()
{
    QFETCH(int, byte);
    QFETCH(int, character);

    const QByteArray bytes(1, static_cast<char>(byte));
    const QString text = cp1254_decode(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(int(text.at(0).unicode()), character);
    // Encoding the single character must give back the one byte.
    QCOMPARE(cp1254_encode(QString(QChar(char16_t(character)))), bytes);
}

// An independent check of the whole table where Qt offers a Windows-1254 converter.
void TestCp1254::agreesWithSystemConverter()
{
    // Stateless, so each single byte is decoded on its own.
    QStringDecoder system("windows-1254", QStringDecoder::Flag::Stateless);
    if (!system.isValid())
        QSKIP("no system converter for windows-1254");
    // Skipped because system converters may treat unassigned bytes differently.
    const QList<int> unassigned = { 0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E };
    for (int b = 0x80; b < 256; ++b) {
        if (unassigned.contains(b))
            continue;
        const QByteArray bytes(1, static_cast<char>(b));
        const QString expected = system.decode(bytes);
        QVERIFY2(cp1254_decode(bytes) == expected, qPrintable(QString::number(b, 16)));
    }
}

void TestCp1254::encodesTurkishText()
{
    const QString text = QStringLiteral("ĞÜŞİÖÇ ğüşıöç Iİiı €");
    // The expected bytes are written as escapes; the same bytes must decode back to the text.
    const QByteArray bytes("\xD0\xDC\xDE\xDD\xD6\xC7 \xF0\xFC\xFE\xFD\xF6\xE7 I\xDDi\xFD \x80");
    QCOMPARE(cp1254_encode(text), bytes);
    QCOMPARE(cp1254_decode(bytes), text);
    // Empty input gives empty output both ways.
    QCOMPARE(cp1254_encode(QString()), QByteArray());
    QCOMPARE(cp1254_decode(QByteArray()), QString());
}

void TestCp1254::unrepresentableBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Chinese") << QStringLiteral("a中文b") << QByteArray("a??b");
    // Latin-1 letters whose positions this code page gives to other letters cannot be encoded.
    QTest::newRow("Latin-1 letters 1254 replaces") << QStringLiteral("ÐÝÞðýþ") << QByteArray("??????");
    QTest::newRow("Z caron of 1252") << QStringLiteral("Žž") << QByteArray("??");
    QTest::newRow("Cyrillic") << QStringLiteral("Дм") << QByteArray("??");
    // A character outside the BMP takes two UTF-16 units but becomes a single '?'.
    QTest::newRow("character beyond BMP") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(char16_t(0xD800))) << QByteArray("?");
    // A real question mark stays itself.
    QTest::newRow("question mark itself") << QStringLiteral("?") << QByteArray("?");
}

void TestCp1254::unrepresentableBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(cp1254_encode(text), bytes);
}

QTEST_GUILESS_MAIN(TestCp1254)
#include "test_cp1254.moc"
