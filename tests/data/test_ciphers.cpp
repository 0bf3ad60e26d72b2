/*
 * Pins down two cipher forms and the command-line tool built on them. The hex form from
 * aes_encrypt_hex and aes_decrypt_hex is an 8-byte little-endian length followed by AES-ECB blocks
 * of the zero-filled plain text, written as upper-case hex; its key text is cut or zero-filled to
 * 16, 24 or 32 bytes for key type 0, 1 or 2. The key-text form from encrypt_key_text and
 * decrypt_key_text is Base64 of a fresh initialisation block followed by AES-128-CBC blocks, whose
 * last byte counts the text bytes of the final block, under a 16-byte key from
 * key_derivation_digest. Both forms are cross-checked against the openssl command when it is
 * installed, and the tool is run as a separate process so its output, exit codes and error
 * messages can be checked.
 */
#include "data/ciphers.h"
#include "data/deployment_defaults.h"
#include "data/failure.h"
#include "data/text_utils.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QtEndian>
#include <optional>

namespace {

// The AES key text that deploymentConstants proves is the one hidden in the deployment's built-in
// cipher.
const QString aes_key_text = QStringLiteral("VlmrAesKey2026");

// Key text made of the characters with codes 0, 1, 2, ... (the key bytes of the AES test vectors).
QString counting_key_text(int size)
{
    QString text;
    for (int i = 0; i < size; ++i)
        text.append(QChar(i));
    return text;
}

// Fills with zero bytes up to size, the same filler the hex form puts in its last block and that
// openssl's -nopad mode passes through unchanged.
QByteArray zero_padded(QByteArray bytes, int size)
{
    bytes.append(size - bytes.size(), '\0');
    return bytes;
}

// Builds the 8-byte little-endian length that leads the hex form; a length of 20 (0x14) becomes
// the hex text 1400000000000000.
QByteArray length_prefix(qint64 length)
{
    QByteArray prefix(8, '\0');
    qToLittleEndian<qint64>(length, prefix.data());
    return prefix;
}

// Key bytes per key type: 0 gives 16, 1 gives 24 and 2 gives 32; the result times 8 names the
// openssl cipher, as in aes-256-ecb.
int key_size(int keyType)
{
    return 16 + 8 * keyType;
}

// Runs the openssl command on the input; empty when it fails.
std::optional<QByteArray> run_openssl(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    // A hung openssl is given 30 seconds. A crash or any nonzero exit is logged with its error
    // output and returned as nullopt, so the caller's QVERIFY fails instead of comparing empty
    // output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        qWarning().noquote() << "openssl" << arguments.join(QLatin1Char(' '))
                             << "failed:" << QString::fromLocal8Bit(process.readAllStandardError());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

struct ToolResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool at the path given by the DERVANI_CIPHER_TOOL macro. If it does not finish within
// 30 seconds or crashes, exitCode stays -1 and both outputs stay empty, which fails every
// exit-code check.
ToolResult run_tool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(DERVANI_CIPHER_TOOL), arguments);
    ToolResult result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

class TestCiphers final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void hexRoundTrip_data();
    void hexRoundTrip();
    void hexFormLayout();
    void hexDigitsEitherCase();
    void hexTurkishText();
    void hexKnownAnswers_data();
    void hexKnownAnswers();
    void hexKeyTextCutOrPadded();
    void hexErrors_data();
    void hexErrors();
    void hexAgainstOpenssl_data();
    void hexAgainstOpenssl();

    void keyTextRoundTrip_data();
    void keyTextRoundTrip();
    void keyTextFreshInitialisationBlock();
    void keyTextAgainstOpenssl_data();
    void keyTextAgainstOpenssl();
    void keyTextWrongKeyGoesUndetected();
    void keyTextErrors_data();
    void keyTextErrors();

    void keyDerivationDigest();
    void deploymentConstants();

    void toolHexRoundTrip();
    void toolKeyTextRoundTrip();
    void toolAddress();
    void toolErrors_data();
    void toolErrors();

private:
    // Set once in initTestCase; each openssl cross-check skips when it is false.
    bool m_haveOpenssl = false;
};

void TestCiphers::initTestCase()
{
    m_haveOpenssl = !QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty();
}

// ---- hex-AES form -------------------------------------------------------------------------

void TestCiphers::hexRoundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("keyType");
    QTest::addColumn<int>("blockBytes");
    QTest::addColumn<QString>("trimmed");

    // blockBytes is the plain size rounded up to whole 16-byte blocks, so empty input has no block
    // and 17 bytes need 32; trimmed is what trim_text leaves once the zero filler and surrounding
    // blanks are gone.
    QTest::newRow("empty") << QByteArray() << 2 << 0 << QString();
    QTest::newRow("one byte") << QByteArray("x") << 2 << 16 << QStringLiteral("x");
    QTest::newRow("host, AES-128") << QByteArray("db.example.com") << 0 << 16
                                   << QStringLiteral("db.example.com");
    QTest::newRow("host, AES-192") << QByteArray("db.example.com") << 1 << 16
                                   << QStringLiteral("db.example.com");
    QTest::newRow("host, AES-256") << QByteArray("db.example.com") << 2 << 16
                                   << QStringLiteral("db.example.com");
    QTest::newRow("exactly 16") << QByteArray("0123456789ABCDEF") << 2 << 16
                                << QStringLiteral("0123456789ABCDEF");
    QTest::newRow("17 bytes") << QByteArray("10.20.30.40:33061") << 2 << 32
                              << QStringLiteral("10.20.30.40:33061");
    QTest::newRow("exactly 32") << QByteArray(32, 'q') << 1 << 32 << QString(32, QLatin1Char('q'));
    QTest::newRow("blanks around") << QByteArray("  host name \t ") << 2 << 16 << QStringLiteral("host name");
}

void TestCiphers::hexRoundTrip()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, keyType);
    QFETCH(int, blockBytes);
    QFETCH(QString, trimmed);

    const QString hex = aes_encrypt_hex(plain, aes_key_text, keyType);
    // The hex text has two digits per byte for 8 prefix bytes plus the blocks; for the host rows
    // that is 2 × (8 + 16) = 48.
    QCOMPARE(hex.size(), 2 * (8 + blockBytes));

    // The whole blocks come back, the zero filler of the last one included.
    const QString deciphered = aes_decrypt_hex(hex, aes_key_text, keyType);
    QCOMPARE(deciphered.size(), blockBytes);
    QCOMPARE(toCipherBytes(deciphered), zero_padded(plain, blockBytes));
    QCOMPARE(trim_text(deciphered), trimmed);
}

void TestCiphers::hexFormLayout()
{
    // 8-byte little-endian length prefix, then the blocks; the prefix is not used to cut.
    const QString hex = aes_encrypt_hex(QByteArray(20, 'a'), aes_key_text, 2);
    QVERIFY(hex.startsWith(QLatin1String("1400000000000000")));
    // Every hex digit comes out upper case.
    QCOMPARE(hex, hex.toUpper());

    QString otherPrefix = hex;
    otherPrefix.replace(0, 16, QStringLiteral("0100000000000000"));
    // Changing the stated length to 1 changes nothing, so the decipherer returns every block
    // whatever the prefix says.
    QCOMPARE(aes_decrypt_hex(otherPrefix, aes_key_text, 2), aes_decrypt_hex(hex, aes_key_text, 2));
}

void TestCiphers::hexDigitsEitherCase()
{
    const QString hex = aes_encrypt_hex("server.local", aes_key_text, 2);
    // The cipher must contain a letter digit, or lower-casing it would not test anything.
    QVERIFY(hex.contains(QRegularExpression(QStringLiteral("[A-F]"))));
    const QString expected = aes_decrypt_hex(hex, aes_key_text, 2);
    QCOMPARE(trim_text(expected), QStringLiteral("server.local"));
    QCOMPARE(aes_decrypt_hex(hex.toLower(), aes_key_text, 2), expected);

    QString mixed = hex;
    // Lowers the first digit of each pair, mixing both cases within one text.
    for (qsizetype i = 0; i < mixed.size(); i += 2)
        mixed[i] = mixed.at(i).toLower();
    QCOMPARE(aes_decrypt_hex(mixed, aes_key_text, 2), expected);
}

void TestCiphers::hexTurkishText()
{
    // Texts are single bytes of the Turkish code page, in the key text as in the plain text.
    const QString host = QStringLiteral("Şişli-Sunucu.İç");
    QCOMPARE(toCipherBytes(host), QByteArray("\xDEi\xFEli-Sunucu.\xDD\xE7"));
    const QString keyText = QStringLiteral("Anahtar-ğüşıöç");
    const QString hex = aes_encrypt_hex(toCipherBytes(host), keyText, 2);
    // The 15-byte host fits one block, giving 2 × (8 + 16) = 48 hex digits.
    QCOMPARE(hex.size(), 48);
    QCOMPARE(trim_text(aes_decrypt_hex(hex, keyText, 2)), host);

    if (!m_haveOpenssl)
        QSKIP("the openssl command is not installed");
    // openssl takes the key as raw bytes, so the key text is written as its code-page bytes and
    // zero-filled to 32 for key type 2; hex.mid(16) drops the 8-byte prefix before handing the
    // blocks over.
    const QByteArray key = zero_padded(QByteArray("Anahtar-\xF0\xFC\xFE\xFD\xF6\xE7"), 32);
    const auto opened
        = run_openssl({ QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-256-ecb"),
                          QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.toHex()) },
            QByteArray::fromHex(hex.mid(16).toLatin1()));
    QVERIFY(opened);
    QCOMPARE(*opened, zero_padded(QByteArray("\xDEi\xFEli-Sunucu.\xDD\xE7"), 16));
}

void TestCiphers::hexKnownAnswers_data()
{
    // The example vectors of the AES standard: plain 00112233445566778899aabbccddeeff under
    // the key bytes 00 01 02 ... of the key size.
    QTest::addColumn<int>("keyType");
    QTest::addColumn<QByteArray>("cipherBlock");

    QTest::newRow("AES-128") << 0 << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192") << 1 << QByteArray::fromHex("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256") << 2 << QByteArray::fromHex("8ea2b7ca516745bfeafc49904b496089");
}

void TestCiphers::hexKnownAnswers()
{
    QFETCH(int, keyType);
    QFETCH(QByteArray, cipherBlock);

    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Key bytes 0, 1, 2, ... are given as characters with those codes, which relies on
    // toCipherBytes mapping each one to the same byte value.
    const QString keyText = counting_key_text(key_size(keyType));
    // Builds the hex form expected from the standard: a prefix stating 16, then the known cipher
    // block.
    const QString hex = QString::fromLatin1((length_prefix(16) + cipherBlock).toHex());

    QCOMPARE(toCipherBytes(aes_decrypt_hex(hex, keyText, keyType)), plain);
    // The encipherer writes upper case, so the expected text is upper-cased before comparing.
    QCOMPARE(aes_encrypt_hex(plain, keyText, keyType), hex.toUpper());
}

void TestCiphers::hexKeyTextCutOrPadded()
{
    const QByteArray plain("cut or padded");
    const QString longKey = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    const QString shortKey = QStringLiteral("short");
    // For each key type, a key text that is too long must act as its first size characters, and a
    // short one as if zero characters filled it up to size.
    for (int keyType = 0; keyType <= 2; ++keyType) {
        const int size = key_size(keyType);
        QCOMPARE(
            aes_encrypt_hex(plain, longKey, keyType), aes_encrypt_hex(plain, longKey.left(size), keyType));
        QString padded = shortKey;
        padded.append(QString(size - shortKey.size(), QChar(0)));
        QCOMPARE(aes_encrypt_hex(plain, shortKey, keyType), aes_encrypt_hex(plain, padded, keyType));
    }
    // The key types really use different keys.
    QVERIFY(aes_encrypt_hex(plain, longKey, 0) != aes_encrypt_hex(plain, longKey, 1));
    // Each key type cuts the long key text at a different length, so each gives a different
    // cipher.
    QVERIFY(aes_encrypt_hex(plain, longKey, 1) != aes_encrypt_hex(plain, longKey, 2));
}

void TestCiphers::hexErrors_data()
{
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("message");

    const QString readError = QStringLiteral("Stream read error");
    const QString bufferSize = QStringLiteral("Invalid buffer size for decryption");
    const QString prefix = QStringLiteral("0C00000000000000");

    // Fewer than 8 bytes cannot hold the prefix and raise the read error. A body that is not a
    // whole number of 16-byte blocks raises the buffer-size error. A bad digit pair is quoted as
    // read, so a blank shows up inside the quotes and a digit left alone at the end is quoted on
    // its own.
    QTest::newRow("empty") << QString() << readError;
    QTest::newRow("7 bytes") << QStringLiteral("0C000000000000") << readError;
    QTest::newRow("prefix + 15") << prefix + QString(30, QLatin1Char('A')) << bufferSize;
    QTest::newRow("prefix + 17") << prefix + QString(34, QLatin1Char('A')) << bufferSize;
    QTest::newRow("letter g") << QStringLiteral("0g00000000000000")
                              << QStringLiteral("'0g' is not a valid hexadecimal number");
    QTest::newRow("separator") << QStringLiteral("0C 00000000000000")
                               << QStringLiteral("' 0' is not a valid hexadecimal number");
    QTest::newRow("odd digit count") << prefix + QStringLiteral("0")
                                     << QStringLiteral("'0' is not a valid hexadecimal number");
}

void TestCiphers::hexErrors()
{
    QFETCH(QString, hex);
    QFETCH(QString, message);
    try {
        aes_decrypt_hex(hex, aes_key_text, 2);
        QFAIL("no failure");
    } catch (const Failure& failure) {
        // Each error arrives as a Failure of class CipherError with a fixed message text.
        QCOMPARE(failure.className(), QStringLiteral("CipherError"));
        QCOMPARE(failure.message(), message);
    }
}

void TestCiphers::hexAgainstOpenssl_data()
{
    QTest::addColumn<int>("keyType");
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("AES-128") << 0 << QByteArray("db.example.com");
    QTest::newRow("AES-192") << 1 << QByteArray("192.168.100.200 and more text");
    QTest::newRow("AES-256") << 2 << QByteArray("0123456789ABCDEF0123456789ABCDEF!");
}

void TestCiphers::hexAgainstOpenssl()
{
    if (!m_haveOpenssl)
        QSKIP("the openssl command is not installed");
    QFETCH(int, keyType);
    QFETCH(QByteArray, plain);

    // Rebuilds what aes_encrypt_hex does with the key text, code-page bytes zero-filled to the key
    // size, so openssl can be given the same key in hex.
    const QByteArray key = zero_padded(toCipherBytes(aes_key_text), key_size(keyType));
    const QStringList arguments { QStringLiteral("enc"),
        QStringLiteral("-aes-%1-ecb").arg(key_size(keyType) * 8), QStringLiteral("-nopad"),
        QStringLiteral("-K"), QString::fromLatin1(key.toHex()) };
    // Rounds up to whole blocks, so the 33-byte row needs 48 bytes; with -nopad openssl takes and
    // returns exactly these zero-filled blocks.
    const int blockBytes = int((plain.size() + 15) / 16 * 16);
    const QByteArray padded = zero_padded(plain, blockBytes);

    // Ours enciphered, openssl deciphers.
    const QByteArray ours = QByteArray::fromHex(aes_encrypt_hex(plain, aes_key_text, keyType).toLatin1());
    // The prefix holds the true plain length, not the padded one.
    QCOMPARE(ours.left(8), length_prefix(plain.size()));
    const auto opened = run_openssl(arguments + QStringList { QStringLiteral("-d") }, ours.mid(8));
    QVERIFY(opened);
    QCOMPARE(*opened, padded);

    // openssl enciphered, ours deciphers.
    const auto sealed = run_openssl(arguments + QStringList { QStringLiteral("-e") }, padded);
    QVERIFY(sealed);
    QCOMPARE(*sealed, ours.mid(8));
    const QString hex = QString::fromLatin1((length_prefix(plain.size()) + *sealed).toHex());
    QCOMPARE(toCipherBytes(aes_decrypt_hex(hex, aes_key_text, keyType)), padded);
}

// ---- key-text form ------------------------------------------------------------------------

void TestCiphers::keyTextRoundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("base64Size");

    // Sizes follow from the 16-byte initialisation block plus whole blocks, where the final block
    // always keeps its last byte for the count. Up to 15 bytes give 32 bytes and 44 Base64
    // characters, 16 to 31 give 48 and 64, and 32 give 64 and 88.
    QTest::newRow("empty") << QByteArray() << 44;
    QTest::newRow("one byte") << QByteArray("a") << 44;
    QTest::newRow("AES key text") << QByteArray("VlmrAesKey2026") << 44;
    QTest::newRow("15 bytes") << QByteArray("fifteen bytes!!") << 44;
    QTest::newRow("16 bytes, count 0 final block") << QByteArray("sixteen bytes!!!") << 64;
    QTest::newRow("17 bytes") << QByteArray("seventeen bytes!!") << 64;
    QTest::newRow("32 bytes") << QByteArray(32, 'k') << 88;
    QTest::newRow("blanks kept") << QByteArray("  key text  ") << 44;
    // A trailing zero and blank survive here, unlike with the hex form's trim, because the count
    // byte fixes the exact length.
    QTest::newRow("zero and blank at the end") << QByteArray("key\0 ", 5) << 44;
}

void TestCiphers::keyTextRoundTrip()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, base64Size);

    const QByteArray key = key_derivation_digest(QStringLiteral("K2916408"));
    const QString cipher = encrypt_key_text(plain, key);
    QCOMPARE(cipher.size(), base64Size);
    QCOMPARE(decrypt_key_text(cipher, key), plain);
}

void TestCiphers::keyTextFreshInitialisationBlock()
{
    const QByteArray key = key_derivation_digest(QStringLiteral("K2916408"));
    const QString first = encrypt_key_text("same text", key);
    const QString second = encrypt_key_text("same text", key);
    // A new initialisation block per call makes the same text encipher differently each time,
    // while both ciphers still open to it.
    QVERIFY(first != second);
    QCOMPARE(decrypt_key_text(first, key), QByteArray("same text"));
    QCOMPARE(decrypt_key_text(second, key), QByteArray("same text"));
}

void TestCiphers::keyTextAgainstOpenssl_data()
{
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("one block") << QByteArray("VlmrAesKey2026");
    QTest::newRow("count 0 final block") << QByteArray("exactly16bytes!!");
    QTest::newRow("two full blocks and 3") << QByteArray("0123456789abcdef0123456789abcdef  ~");
}

void TestCiphers::keyTextAgainstOpenssl()
{
    if (!m_haveOpenssl)
        QSKIP("the openssl command is not installed");
    QFETCH(QByteArray, plain);

    const QByteArray key = key_derivation_digest(QStringLiteral("K2916408"));
    // Rebuilds the expected deciphered blocks: the text, zeros up to the last byte of the final
    // block, then the count of text bytes in that block. The 14-byte row gets 1 zero and the byte
    // 14; the 16-byte row gets a whole extra block of 15 zeros and the byte 0.
    const qsizetype fullSize = plain.size() / 16 * 16;
    QByteArray expectedBlocks = plain;
    expectedBlocks.append(15 - (plain.size() - fullSize), '\0');
    expectedBlocks.append(char(plain.size() - fullSize));

    // Ours enciphered, openssl deciphers with the first block as initialisation vector.
    const QByteArray ours = QByteArray::fromBase64(encrypt_key_text(plain, key).toLatin1());
    const QStringList arguments { QStringLiteral("enc"), QStringLiteral("-aes-128-cbc"),
        QStringLiteral("-nopad"), QStringLiteral("-K"), QString::fromLatin1(key.toHex()) };
    // The first 16 decoded bytes are the initialisation block; openssl gets only the CBC body
    // after them.
    const auto opened = run_openssl(arguments
            + QStringList { QStringLiteral("-d"), QStringLiteral("-iv"),
                QString::fromLatin1(ours.left(16).toHex()) },
        ours.mid(16));
    QVERIFY(opened);
    QCOMPARE(*opened, expectedBlocks);

    // openssl enciphered under an initialisation vector of our choosing, ours deciphers.
    const QByteArray iv = QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    const auto sealed = run_openssl(arguments
            + QStringList { QStringLiteral("-e"), QStringLiteral("-iv"), QString::fromLatin1(iv.toHex()) },
        expectedBlocks);
    QVERIFY(sealed);
    // Prepending the chosen block to openssl's output gives the layout decrypt_key_text reads,
    // before it is put into Base64.
    QCOMPARE(decrypt_key_text(QString::fromLatin1((iv + *sealed).toBase64()), key), plain);
}

void TestCiphers::keyTextWrongKeyGoesUndetected()
{
    const QString cipher
        = encrypt_key_text("VlmrAesKey2026", key_derivation_digest(QStringLiteral("K2916408")));
    // A wrong key yields meaningless bytes, never more than the block's 15 text bytes.
    const QByteArray wrong = decrypt_key_text(cipher, key_derivation_digest(QStringLiteral("K2916409")));
    QVERIFY(wrong != QByteArray("VlmrAesKey2026"));
    QVERIFY(wrong.size() <= 15);
}

void TestCiphers::keyTextErrors_data()
{
    QTest::addColumn<QString>("base64");
    QTest::addColumn<QString>("message");

    const QString invalidCharacter = QStringLiteral("Invalid Base64 Character");
    const QString invalidFormat = QStringLiteral("Invalid file format");
    const QString valid
        = encrypt_key_text("VlmrAesKey2026", key_derivation_digest(QStringLiteral("K2916408")));

    // Any character outside the Base64 alphabet is a character error, including blanks, line
    // breaks, non-ASCII letters, in-range signs such as '-' and text after the '=' filler.
    QTest::newRow("blank (32)") << valid.left(20) + QLatin1Char(' ') + valid.mid(20) << invalidCharacter;
    QTest::newRow("line break") << valid + QLatin1Char('\n') << invalidCharacter;
    QTest::newRow("brace (123)") << valid.left(10) + QLatin1Char('{') + valid.mid(11) << invalidCharacter;
    QTest::newRow("star (42)") << QLatin1Char('*') + valid.mid(1) << invalidCharacter;
    QTest::newRow("non-ASCII letter") << valid.left(5) + QChar(0x015F) + valid.mid(6) << invalidCharacter;
    QTest::newRow("in range, not base64")
        << valid.left(7) + QLatin1Char('-') + valid.mid(8) << invalidCharacter;
    QTest::newRow("text after filler") << valid + QStringLiteral("AAAA") << invalidCharacter;

    // Valid Base64 of the wrong length is a format error: no data, 3 bytes, the initialisation
    // block alone, a final block cut short (40 characters decode to 30 bytes), or one byte beyond
    // whole blocks.
    QTest::newRow("empty") << QString() << invalidFormat;
    QTest::newRow("3 bytes") << QStringLiteral("AAAA") << invalidFormat;
    QTest::newRow("initialisation block only")
        << QString::fromLatin1(QByteArray(16, 'x').toBase64()) << invalidFormat;
    QTest::newRow("final block cut short") << valid.left(40) << invalidFormat;
    QTest::newRow("a byte too many") << QString::fromLatin1(
        (QByteArray::fromBase64(valid.toLatin1()) + 'x').toBase64())
                                     << invalidFormat;
}

void TestCiphers::keyTextErrors()
{
    QFETCH(QString, base64);
    QFETCH(QString, message);
    try {
        decrypt_key_text(base64, key_derivation_digest(QStringLiteral("K2916408")));
        QFAIL("no failure");
    } catch (const Failure& failure) {
        QCOMPARE(failure.className(), QStringLiteral("CipherError"));
        QCOMPARE(failure.message(), message);
    }
}

// ---- key derivation and the deployment's constants --------------------------------------

void TestCiphers::keyDerivationDigest()
{
    // Fixed digests of the built-in key text and of an empty text; both are 16 bytes, the AES-128
    // key the key-text form uses.
    QCOMPARE(key_derivation_digest(QStringLiteral("K2916408")),
        QByteArray::fromHex("dc6925c60626e837aa3d35a7bf102d38"));
    QCOMPARE(key_derivation_digest(QString()), QByteArray::fromHex("d41d8cd98f00b204e9800998ecf8427e"));
}

void TestCiphers::deploymentConstants()
{
    QCOMPARE(QString(deployment_defaults::key_text), QStringLiteral("K2916408"));
    // 44 characters is the key-text form with one final block, and 48 is the hex form with one
    // block.
    QCOMPARE(deployment_defaults::aes_key_text_cipher.size(), 44);
    QCOMPARE(deployment_defaults::database_name_cipher.size(), 48);
    QCOMPARE(deployment_defaults::database_password_cipher.size(), 48);
    QCOMPARE(deployment_defaults::mysql_port, 3306);

    // The constants are checked by opening them in a chain: the built-in key text's digest opens
    // the AES key text, which in turn opens the database name and password in the hex form.
    const QByteArray key = key_derivation_digest(deployment_defaults::key_text);
    const QString aesKeyText
        = fromCipherBytes(decrypt_key_text(deployment_defaults::aes_key_text_cipher, key));
    QCOMPARE(aesKeyText, aes_key_text);

    const int keyType = deployment_defaults::aes_key_type;
    QCOMPARE(trim_text(aes_decrypt_hex(deployment_defaults::database_name_cipher, aesKeyText, keyType)),
        QStringLiteral("dervandb"));
    QCOMPARE(trim_text(aes_decrypt_hex(deployment_defaults::database_password_cipher, aesKeyText, keyType)),
        QStringLiteral("Dv2026kS9qzT"));
}

// ---- the dervani-cipher tool ---------------------------------------------------------------

void TestCiphers::toolHexRoundTrip()
{
    // Each key type is passed in turn. hex-encrypt prints the hex form and a newline, and
    // hex-decrypt prints the trimmed text with no zero filler.
    for (const QString& keyType : { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") }) {
        const ToolResult sealed = run_tool({ QStringLiteral("hex-encrypt"), QStringLiteral("--key-type"),
            keyType, QStringLiteral("--key-text"), aes_key_text, QStringLiteral("db.example.com") });
        QCOMPARE(sealed.exitCode, 0);
        QVERIFY(sealed.out.endsWith(QLatin1Char('\n')));
        const QString hex = sealed.out.trimmed();
        QCOMPARE(hex.size(), 48);
        QCOMPARE(
            trim_text(aes_decrypt_hex(hex, aes_key_text, keyType.toInt())), QStringLiteral("db.example.com"));

        const ToolResult opened = run_tool({ QStringLiteral("hex-decrypt"), QStringLiteral("--key-text"),
            aes_key_text, QStringLiteral("--key-type"), keyType, hex });
        QCOMPARE(opened.exitCode, 0);
        QCOMPARE(opened.out, QStringLiteral("db.example.com\n"));
        QVERIFY(opened.err.isEmpty());
    }
    // Key type 2 is the default.
    const ToolResult sealed = run_tool(
        { QStringLiteral("hex-encrypt"), QStringLiteral("--key-text"), aes_key_text, QStringLiteral("h") });
    QCOMPARE(sealed.exitCode, 0);
    // The hex form is deterministic, so the tool's output can be compared directly with the
    // library's.
    QCOMPARE(sealed.out.trimmed(), aes_encrypt_hex("h", aes_key_text, 2));
}

void TestCiphers::toolKeyTextRoundTrip()
{
    const ToolResult sealed = run_tool({ QStringLiteral("key-encrypt"), QStringLiteral("Another Key 1") });
    QCOMPARE(sealed.exitCode, 0);
    const QString cipher = sealed.out.trimmed();
    QCOMPARE(cipher.size(), 44);
    // Under the built-in key text by default.
    QCOMPARE(decrypt_key_text(cipher, key_derivation_digest(QStringLiteral("K2916408"))),
        QByteArray("Another Key 1"));

    const ToolResult opened = run_tool({ QStringLiteral("key-decrypt"), cipher });
    QCOMPARE(opened.exitCode, 0);
    QCOMPARE(opened.out, QStringLiteral("Another Key 1\n"));

    // --key-text switches the text the key is derived from for key-encrypt.
    const ToolResult otherKey = run_tool({ QStringLiteral("key-encrypt"), QStringLiteral("--key-text"),
        QStringLiteral("OTHER"), QStringLiteral("x") });
    QCOMPARE(otherKey.exitCode, 0);
    QCOMPARE(decrypt_key_text(otherKey.out.trimmed(), key_derivation_digest(QStringLiteral("OTHER"))),
        QByteArray("x"));
}

void TestCiphers::toolAddress()
{
    // With the built-in enciphered AES key text.
    const ToolResult builtIn = run_tool({ QStringLiteral("address"), QStringLiteral("127.0.0.1") });
    QCOMPARE(builtIn.exitCode, 0);
    QCOMPARE(trim_text(aes_decrypt_hex(builtIn.out.trimmed(), aes_key_text, 2)), QStringLiteral("127.0.0.1"));

    // With another enciphered AES key text.
    const QString otherCipher
        = encrypt_key_text("Other AES key", key_derivation_digest(QStringLiteral("K2916408")));
    // --aes-key-cipher supplies a key-text form cipher, which the tool opens under the built-in
    // key text to get the AES key text.
    const ToolResult other = run_tool({ QStringLiteral("address"), QStringLiteral("--aes-key-cipher"),
        otherCipher, QStringLiteral("db.example.com") });
    QCOMPARE(other.exitCode, 0);
    QCOMPARE(trim_text(aes_decrypt_hex(other.out.trimmed(), QStringLiteral("Other AES key"), 2)),
        QStringLiteral("db.example.com"));
}

void TestCiphers::toolErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // An 8-byte prefix followed by a single body byte, which is not a whole block.
    QTest::newRow("bad buffer size") << QStringList { QStringLiteral("hex-decrypt"),
        QStringLiteral("--key-text"), QStringLiteral("k"), QStringLiteral("0000000000000000AA") }
                                     << QStringLiteral("Invalid buffer size for decryption");
    QTest::newRow("bad base64") << QStringList { QStringLiteral("key-decrypt"), QStringLiteral("a b") }
                                << QStringLiteral("Invalid Base64 Character");
    QTest::newRow("bad AES key cipher") << QStringList { QStringLiteral("address"),
        QStringLiteral("--aes-key-cipher"), QStringLiteral("AAAA"), QStringLiteral("host") }
                                        << QStringLiteral("Invalid file format");
    // Options that are missing or out of range are reported by naming the option; key type 3 is
    // past the last type, 2.
    QTest::newRow("hex without key text")
        << QStringList { QStringLiteral("hex-encrypt"), QStringLiteral("x") } << QStringLiteral("--key-text");
    QTest::newRow("bad key type") << QStringList { QStringLiteral("hex-encrypt"),
        QStringLiteral("--key-text"), QStringLiteral("k"), QStringLiteral("--key-type"), QStringLiteral("3"),
        QStringLiteral("x") } << QStringLiteral("--key-type");
    QTest::newRow("unknown command") << QStringList { QStringLiteral("scramble"), QStringLiteral("x") }
                                     << QStringLiteral("Unknown command");
    QTest::newRow("value missing") << QStringList { QStringLiteral("key-encrypt") }
                                   << QStringLiteral("Expected");
}

void TestCiphers::toolErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const ToolResult result = run_tool(arguments);
    // Each failure exits with code 1 and writes nothing to standard output; the expected words
    // only have to appear somewhere in the error output.
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QVERIFY2(result.err.contains(error), qPrintable(result.err));
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCiphers)
#include "test_ciphers.moc"
