/*
 * Exercises IniFile against real files in a fresh temporary folder for each test: writeRaw puts
 * exact bytes on disk, IniFile reads or writes them, and readRaw and modeOf inspect the bytes and
 * permission bits that result. Table-driven cases fix the reading rules: case-insensitive section
 * and key lookup, trimming, quote stripping, comments, Windows-1254 versus UTF-8, and the int
 * range. Other tables fix the writing rules: only the target line changes, where new keys and
 * sections go, which line end is used, when values are quoted, and how characters are encoded.
 * Further cases check that every call reads the file again, that written files end up owner-only,
 * and that a failed write creates or changes nothing.
 */
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// Marks a row whose file does not exist at all.
const QByteArray noFile = QByteArrayLiteral("<no file>");

// Replaces the whole file with the given bytes, with no text-mode conversion, so rows can hold CR
// LF, LF, a byte order mark and high bytes exactly as written. QVERIFY inside a helper returns
// only from the helper, so a failure here is recorded but the calling test goes on.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An unopenable or absent file comes back as the noFile marker, so one QCOMPARE of whole contents
// also covers a file that should not exist.
QByteArray readRaw(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return noFile;
    return file.readAll();
}

// Masks st_mode with 07777, keeping the permission, setuid, setgid and sticky bits and dropping
// the file-type bits, so a regular file written 0600 compares equal to mode_t(0600). A failed stat
// gives 0, which no test expects, so a missing file fails the comparison instead of passing.
mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    // The path goes through QFile::encodeName, the same file name encoding QFile uses, so a
    // non-ASCII path names the same file for stat as for QFile.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Sets the process umask for the lifetime of the object.
class UmaskGuard final
{
public:
    // umask returns the mask it replaces, so the old value is captured by the same call that
    // installs the new one.
    explicit UmaskGuard(mode_t mask)
        : m_previous(::umask(mask))
    { }
    // Restores the earlier mask so later tests in the same process create files under the usual
    // umask again.
    ~UmaskGuard() { ::umask(m_previous); }
    // A copy would restore the earlier mask a second time, possibly after another guard had
    // changed it, so copying is refused.
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t m_previous;
};

} // namespace

// QTest runs the private slots in declaration order and calls init before each one, so every test
// starts from an empty folder with no file left by an earlier test.
class TestIniFile final : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readsString_data();
    void readsString();
    void readsInteger_data();
    void readsInteger();
    void listsKeysAndSections();
    void readsFreshContentEveryTime();

    void writeChangesOnlyItsLine_data();
    void writeChangesOnlyItsLine();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void storesTurkishTextAsCp1254();
    void writesIntegersAsDecimalText();
    void buildsNewFileKeyByKey();
    void newFileIsPrivateToOwner();
    void existingFileIsMadeOwnerOnly();
    void failedWriteLeavesNoTrace();

private:
    // The same file name inside the current temporary folder; nothing is created here, so the path
    // may name no file yet.
    QString path() const { return m_dir->filePath(QStringLiteral("ayarlar.ini")); }

    // Held by pointer so init can swap in a new folder for each test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    // Assigning a new QTemporaryDir destroys the previous one, which deletes its folder together
    // with whatever the last test wrote there.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row gives the raw file bytes (or noFile for no file at all), the section and key asked for,
// and the text expected. Because readsString always passes "<default>" as the default, rows
// expecting dflt mean the lookup found nothing.
void TestIniFile::readsString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QString dflt = QStringLiteral("<default>");
    QTest::newRow("missing file") << noFile << "a"
                                  << "k" << dflt;
    QTest::newRow("empty file") << QByteArray() << "a"
                                << "k" << dflt;
    QTest::newRow("missing section") << QByteArray("[a]\r\nk=v\r\n") << "b"
                                     << "k" << dflt;
    QTest::newRow("missing key") << QByteArray("[a]\r\nk=v\r\n") << "a"
                                 << "x" << dflt;
    // A key belongs to the nearest section header above it, so k here is in [b], and asking for it
    // under [a] finds nothing even though [a] comes first.
    QTest::newRow("key of another section") << QByteArray("[a]\n[b]\nk=v\n") << "a"
                                            << "k" << dflt;
    // A key above the first header belongs to no section, so a later [a] does not take it in.
    QTest::newRow("key before any section") << QByteArray("k=v\n[a]\n") << "a"
                                            << "k" << dflt;
    // A key that is present with nothing after the equals sign yields empty text rather than the
    // default, so an empty setting can be told apart from a missing one.
    QTest::newRow("empty value is no default") << QByteArray("[a]\nk=\n") << "a"
                                               << "k"
                                               << "";
    QTest::newRow("plain") << QByteArray("[a]\nk=v\n") << "a"
                           << "k"
                           << "v";
    QTest::newRow("section in other case") << QByteArray("[Connect]\niw=AB12\n") << "connect"
                                           << "iw"
                                           << "AB12";
    QTest::newRow("key in other case") << QByteArray("[ayarlar]\nBAYI_KODU=120\n") << "ayarlar"
                                       << "bayi_kodu"
                                       << "120";
    QTest::newRow("asked in upper case") << QByteArray("[ayarlar]\nbayi_kodu=120\n") << "AYARLAR"
                                         << "Bayi_Kodu"
                                         << "120";
    // Spaces and tabs around the key and at both ends of the value are dropped, but the blank
    // inside the value stays, giving "v w".
    QTest::newRow("blanks around key and value") << QByteArray("[a]\n  k \t=  v w \t \n") << "a"
                                                 << "k"
                                                 << "v w";
    QTest::newRow("blanks around section header") << QByteArray("  [ a ]  \nk=v\n") << "a"
                                                  << "k"
                                                  << "v";
    // Trimming happens first and quote stripping second, so the blanks inside the quotes survive:
    // the value is trimmed to quote, blank, v, blank, quote, and comes back as blank, v, blank.
    QTest::newRow("double quotes stripped") << QByteArray("[a]\nk= \" v \" \n") << "a"
                                            << "k"
                                            << " v ";
    QTest::newRow("single quotes stripped") << QByteArray("[a]\nk='v'\n") << "a"
                                            << "k"
                                            << "v";
    QTest::newRow("empty quotes") << QByteArray("[a]\nk=\"\"\n") << "a"
                                  << "k"
                                  << "";
    // Quotes come off only when the value has at least two characters and starts and ends with the
    // same quote character. This row and the next two keep their text as written.
    QTest::newRow("opening quote only") << QByteArray("[a]\nk=\"v\n") << "a"
                                        << "k"
                                        << "\"v";
    QTest::newRow("quotes that do not match") << QByteArray("[a]\nk=\"v'\n") << "a"
                                              << "k"
                                              << "\"v'";
    QTest::newRow("a single quote character") << QByteArray("[a]\nk=\"\n") << "a"
                                              << "k"
                                              << "\"";
    QTest::newRow("quotes inside") << QByteArray("[a]\nk=a\"b\"\n") << "a"
                                   << "k"
                                   << "a\"b\"";
    // A semicolon starts a comment only as the first non-blank character of a line, so this line
    // and the indented one below define no key.
    QTest::newRow("comment is no key") << QByteArray("[a]\n;k=v\n") << "a"
                                       << "k" << dflt;
    QTest::newRow("indented comment") << QByteArray("[a]\n  ; k=v\n") << "a"
                                      << "k" << dflt;
    // A semicolon after the equals sign is part of the value, not the start of a trailing comment.
    QTest::newRow("semicolon inside value") << QByteArray("[a]\nk=v ; w\n") << "a"
                                            << "k"
                                            << "v ; w";
    // The line splits at its first equals sign, so every later one belongs to the value.
    QTest::newRow("equals sign inside value") << QByteArray("[a]\nk=x=y\n") << "a"
                                              << "k"
                                              << "x=y";
    // Keys that differ only in case count as the same key, and the first one in the section wins.
    QTest::newRow("first of repeated keys") << QByteArray("[a]\nk=1\nK=2\n") << "a"
                                            << "k"
                                            << "1";
    QTest::newRow("CR LF file") << QByteArray("[a]\r\nk=v\r\nm=w\r\n") << "a"
                                << "k"
                                << "v";
    // The last line is read even when the file ends without a line end.
    QTest::newRow("no final line end") << QByteArray("[a]\r\nk=v") << "a"
                                       << "k"
                                       << "v";
    // With no UTF-8 byte order mark the bytes are read as Windows-1254, which turns these high
    // bytes into the Turkish letters in the expected text.
    QTest::newRow("Windows-1254 text") << QByteArray("[a]\nk=\xDE"
                                                     "eker \xFD\xF0\n")
                                       << "a"
                                       << "k" << QStringLiteral("Şeker ığ");
    // A leading UTF-8 byte order mark switches reading to UTF-8 and is not taken as part of the
    // first line, so the header "[a]" is still found.
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF[a]\nk=\xC5\x9E"
                                                              "eker\n")
                                                << "a"
                                                << "k" << QStringLiteral("Şeker");
}

void TestIniFile::readsString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // The noFile marker means the path is left absent; writeRaw is never asked to write the marker
    // itself.
    if (file != noFile)
        writeRaw(path(), file);
    // A new IniFile is made for each row, and the default passed here is the same text as dflt in
    // the data rows.
    QCOMPARE(IniFile(path()).readString(section, key, QStringLiteral("<default>")), expected);
}

// Each row is a single line placed under [ayarlar]. readsInteger passes 7 as the default, so an
// expected 7 means the text was rejected, either because the key is absent or because the value is
// not a whole decimal int.
void TestIniFile::readsInteger_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");

    QTest::newRow("no key") << QByteArray("other=1") << 7;
    QTest::newRow("number") << QByteArray("n=12") << 12;
    QTest::newRow("zero") << QByteArray("n=0") << 0;
    QTest::newRow("negative") << QByteArray("n=-3") << -3;
    QTest::newRow("plus sign") << QByteArray("n=+4") << 4;
    QTest::newRow("blanks around") << QByteArray("n=  5 ") << 5;
    QTest::newRow("quoted") << QByteArray("n=\"42\"") << 42;
    // Both ends of the 32-bit int range are accepted. One past the largest, 2147483648, falls back
    // to 7 and does not wrap to -2147483648.
    QTest::newRow("largest") << QByteArray("n=2147483647") << 2147483647;
    // Spelled through long long because the literal 2147483648 does not fit in an int before it is
    // negated.
    QTest::newRow("smallest") << QByteArray("n=-2147483648") << int(-2147483648LL);
    QTest::newRow("too large") << QByteArray("n=2147483648") << 7;
    QTest::newRow("far too large") << QByteArray("n=99999999999999999999") << 7;
    QTest::newRow("empty") << QByteArray("n=") << 7;
    QTest::newRow("sign only") << QByteArray("n=-") << 7;
    QTest::newRow("letters") << QByteArray("n=abc") << 7;
    // The whole trimmed value must be the number: a valid prefix followed by letters, a fraction,
    // or a blank between digits all give the default.
    QTest::newRow("digits then letters") << QByteArray("n=12abc") << 7;
    QTest::newRow("fraction") << QByteArray("n=1.5") << 7;
    QTest::newRow("inner blank") << QByteArray("n=1 2") << 7;
    QTest::newRow("Arabic-Indic digits") << QByteArray("n=\xD9\xA1") << 7; // not decimal ASCII
}

void TestIniFile::readsInteger()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);

    // Lines are written with CR LF, the way a file edited on Windows would have them.
    writeRaw(path(), "[ayarlar]\r\n" + line + "\r\n");
    QCOMPARE(IniFile(path()).readInteger(QStringLiteral("ayarlar"), QStringLiteral("n"), 7), expected);
}

void TestIniFile::listsKeysAndSections()
{
    // One file holds a key before any section, a comment, a line with no equals sign, an indented
    // key with blanks around the equals sign, and a trailing blank line.
    writeRaw(path(),
        "top=0\r\n[Connect]\r\niw=1\r\n[ayarlar]\r\n; sifre=\r\nBayi_Kodu=1\r\nbroken line\r\n"
        "  plasiyer_bayi = 0\r\n\r\n");
    const IniFile ini(path());
    QVERIFY(ini.sectionExists(QStringLiteral("connect")));
    QVERIFY(ini.sectionExists(QStringLiteral("AYARLAR")));
    // A key name above the first header does not make a section, so "top" is not one.
    QVERIFY(!ini.sectionExists(QStringLiteral("top")));
    // Keys come back in file order, spelled as in the file rather than as asked. The comment and
    // "broken line" are not keys, and the indented key is trimmed.
    QCOMPARE(ini.keys(QStringLiteral("ayarlar")),
        (QStringList { QStringLiteral("Bayi_Kodu"), QStringLiteral("plasiyer_bayi") }));
    QCOMPARE(ini.keys(QStringLiteral("connect")), QStringList { QStringLiteral("iw") });
    QCOMPARE(ini.keys(QStringLiteral("none")), QStringList());

    // A file that does not exist reports no sections and no keys, without failing.
    const IniFile missing(m_dir->filePath(QStringLiteral("none.ini")));
    QVERIFY(!missing.sectionExists(QStringLiteral("connect")));
    QCOMPARE(missing.keys(QStringLiteral("connect")), QStringList());
}

// One IniFile object has to see a change made behind its back and then the file's removal. It can
// only do that by reading the file again on every call instead of keeping what it read earlier.
void TestIniFile::readsFreshContentEveryTime()
{
    IniFile ini(path());
    QVERIFY(ini.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("1")));
    QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("1"));
    writeRaw(path(), "[a]\r\nk=2\r\n");
    QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("k"), QString()), QStringLiteral("2"));
    QVERIFY(QFile::remove(path()));
    QCOMPARE(ini.readString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("gone")),
        QStringLiteral("gone"));
}

// Each row gives the bytes before, one write, and the exact bytes expected after. Comparing whole
// files checks that every other line, comment, blank line, line end and high byte survives
// untouched.
void TestIniFile::writeChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Mixes a comment before any section, blank lines, a comment holding a high byte, and a value
    // made only of high bytes; all of them must come back byte for byte.
    const QByteArray crlfFile = "; Dervani\r\n"
                                "[connect]\r\n"
                                "iw=00FF\r\n"
                                "\r\n"
                                "[ayarlar]\r\n"
                                "bayi_kodu=120\r\n"
                                "; hand-written note \xFD\r\n"
                                "sifre=\x81\x8D\xFE\x9E\r\n"
                                "\r\n"
                                "[other]\r\n"
                                "x = 1 \r\n";
    QByteArray changed = crlfFile;
    // Only the text after the equals sign on that one line changes.
    changed.replace("bayi_kodu=120", "bayi_kodu=B-77");
    QTest::newRow("CR LF file, key in the middle") << crlfFile << "ayarlar"
                                                   << "bayi_kodu"
                                                   << "B-77" << changed;

    // The same file with LF line ends, asked in upper case; the match ignores case and the file
    // keeps its LF ends.
    QByteArray lfFile = crlfFile;
    lfFile.replace("\r\n", "\n");
    changed = lfFile;
    changed.replace("iw=00FF", "iw=ABCD");
    QTest::newRow("LF file, first section") << lfFile << "CONNECT"
                                            << "IW"
                                            << "ABCD" << changed;

    changed = crlfFile;
    // The key's spelling, the blanks around the equals sign and the blank after it stay as
    // written. The old value and its trailing blank are replaced, so "x = 1 " becomes "x = 2".
    changed.replace("x = 1 ", "x = 2");
    QTest::newRow("keeps spelling and layout before the value") << crlfFile << "Other"
                                                                << "X"
                                                                << "2" << changed;

    changed = crlfFile;
    // A new key goes right after the last key line of its section. Here that is after sifre, below
    // the comment between the two keys and above the blank line, and it is written with the file's
    // CR LF.
    changed.replace("sifre=\x81\x8D\xFE\x9E\r\n", "sifre=\x81\x8D\xFE\x9E\r\nplasiyer_bayi=1\r\n");
    QTest::newRow("new key after the last key of its section") << crlfFile << "ayarlar"
                                                               << "plasiyer_bayi"
                                                               << "1" << changed;

    // Blank lines that close a section stay after the new key.
    QTest::newRow("new key before trailing blank lines")
        << QByteArray("[a]\nx=1\n\n\n[b]\ny=2\n") << "a"
        << "k"
        << "v" << QByteArray("[a]\nx=1\nk=v\n\n\n[b]\ny=2\n");
    // A comment just above the next header is kept with that header, so the new key goes above the
    // comment.
    QTest::newRow("new key before comment ending the section")
        << QByteArray("[a]\r\nx=1\r\n; about b\r\n[b]\r\n") << "a"
        << "k"
        << "v" << QByteArray("[a]\r\nx=1\r\nk=v\r\n; about b\r\n[b]\r\n");
    // In a section with no keys the new line goes directly under the header.
    QTest::newRow("new key in a section with no keys") << QByteArray("[a]\n\n[b]\n") << "a"
                                                       << "k"
                                                       << "v" << QByteArray("[a]\nk=v\n\n[b]\n");
    // A commented-out line is not the key: the section has no key lines, so the new key goes under
    // the header, above the old comment.
    QTest::newRow("commented-out key is not reused") << QByteArray("[a]\n;k=old\n") << "a"
                                                     << "k"
                                                     << "v" << QByteArray("[a]\nk=v\n;k=old\n");
    // When the file ends without a line end, one is added before the new key, and the new key gets
    // one too. The file has no CR, so LF is used.
    QTest::newRow("new key in last section without final line end") << QByteArray("[a]\nx=1") << "a"
                                                                    << "k"
                                                                    << "v" << QByteArray("[a]\nx=1\nk=v\n");
    // The first of the repeated keys is the one changed, matched without regard to case; the
    // second keeps its old value.
    QTest::newRow("first of repeated keys changes") << QByteArray("[a]\nk=1\nk=2\n") << "a"
                                                    << "K"
                                                    << "3" << QByteArray("[a]\nk=3\nk=2\n");
    // A key above every header does not count as [a]'s key, so [a] gets its own line.
    QTest::newRow("key before any section is another key") << QByteArray("k=1\n[a]\n") << "a"
                                                           << "k"
                                                           << "2" << QByteArray("k=1\n[a]\nk=2\n");

    // A missing section is appended at the end of the file together with its key, after any
    // trailing blank lines.
    QTest::newRow("new section at the end, CR LF") << QByteArray("[a]\r\nx=1\r\n\r\n") << "b"
                                                   << "k"
                                                   << "v" << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n");
    QTest::newRow("new section at the end, LF") << QByteArray("[a]\nx=1\n") << "b"
                                                << "k"
                                                << "v" << QByteArray("[a]\nx=1\n[b]\nk=v\n");
    QTest::newRow("new section after a line without line end") << QByteArray("[a]\nx=1") << "b"
                                                               << "k"
                                                               << "v" << QByteArray("[a]\nx=1\n[b]\nk=v\n");
    // With no line end in the file to copy, CR LF is used. The empty and missing files below get
    // the same.
    QTest::newRow("new section in a file without any line end")
        << QByteArray("; note") << "b"
        << "k"
        << "v" << QByteArray("; note\r\n[b]\r\nk=v\r\n");
    QTest::newRow("empty file") << QByteArray() << "b"
                                << "k"
                                << "v" << QByteArray("[b]\r\nk=v\r\n");
    QTest::newRow("missing file") << noFile << "b"
                                  << "k"
                                  << "v" << QByteArray("[b]\r\nk=v\r\n");

    QTest::newRow("empty value") << QByteArray("[a]\nk=old\n") << "a"
                                 << "k"
                                 << "" << QByteArray("[a]\nk=\n");
    // CR LF, a lone LF and a lone CR inside a value each become one blank, so the value stays on
    // its own line and cannot split into further lines.
    QTest::newRow("multi-line value becomes one line")
        << QByteArray("[a]\r\nk=old\r\nz=1\r\n") << "a"
        << "k"
        << "one\r\ntwo\nthree\rfour" << QByteArray("[a]\r\nk=one two three four\r\nz=1\r\n");
    // Blanks at either edge of a value make the write wrap it in double quotes, because reading
    // trims and then strips one pair of quotes, which gives back exactly the blanks.
    QTest::newRow("value with blank at its edges is quoted") << QByteArray("[a]\nk=old\n") << "a"
                                                             << "k"
                                                             << " v " << QByteArray("[a]\nk=\" v \"\n");
    // A value that already starts and ends with a quote is wrapped again, so reading strips only
    // the outer pair.
    QTest::newRow("value in quotes is quoted again") << QByteArray("[a]\nk=old\n") << "a"
                                                     << "k"
                                                     << "'v'" << QByteArray("[a]\nk=\"'v'\"\n");
    // Quotes that do not enclose the whole value are written as they are, matching the reading
    // rule that leaves them alone.
    QTest::newRow("quotes inside stay as they are") << QByteArray("[a]\nk=old\n") << "a"
                                                    << "k"
                                                    << "a\"b" << QByteArray("[a]\nk=a\"b\n");
    QTest::newRow("Turkish value as Windows-1254")
        << QByteArray("[a]\nk=old\n") << "a"
        << "k" << QStringLiteral("İĞŞ ığş") << QByteArray("[a]\nk=\xDD\xD0\xDE \xFD\xF0\xFE\n");
    // A character Windows-1254 cannot hold is written as a question mark.
    QTest::newRow("unrepresentable characters as question marks")
        << QByteArray("[a]\nk=old\n") << "a"
        << "k" << QStringLiteral("中x") << QByteArray("[a]\nk=?x\n");
    // A file that starts with a UTF-8 byte order mark keeps the mark and is written back in UTF-8,
    // with its other lines untouched.
    QTest::newRow("UTF-8 file stays UTF-8 with its mark")
        << QByteArray("\xEF\xBB\xBF[a]\r\n; \xC3\xBC\r\nk=old\r\n") << "a"
        << "k" << QStringLiteral("Ş") << QByteArray("\xEF\xBB\xBF[a]\r\n; \xC3\xBC\r\nk=\xC5\x9E\r\n");
}

void TestIniFile::writeChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // The noFile row leaves the path absent, so the write itself has to create the file.
    if (before != noFile)
        writeRaw(path(), before);
    IniFile ini(path());
    // writeString reports success as true; the failure case is covered by
    // failedWriteLeavesNoTrace.
    QVERIFY(ini.writeString(section, key, value));
    QCOMPARE(readRaw(path()), after);
}

// Values that are hard to round trip: blanks at the edges, quotes at one or both ends, text that
// looks like a comment or a section header, every Windows-1254 punctuation mark, and characters
// the row treats as unassigned bytes.
void TestIniFile::writtenValueReadsBack_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("empty") << QString();
    QTest::newRow("plain") << QStringLiteral("3A9F00C1");
    QTest::newRow("leading blank") << QStringLiteral(" x");
    QTest::newRow("trailing blanks") << QStringLiteral("x  ");
    QTest::newRow("tab at the end") << QStringLiteral("x\t");
    QTest::newRow("only blanks") << QStringLiteral("   ");
    QTest::newRow("double-quoted") << QStringLiteral("\"x\"");
    QTest::newRow("single-quoted") << QStringLiteral("'x'");
    QTest::newRow("a double quote") << QStringLiteral("\"");
    QTest::newRow("two double quotes") << QStringLiteral("\"\"");
    QTest::newRow("quote at one end") << QStringLiteral("\"x");
    QTest::newRow("equals signs") << QStringLiteral("a=b=c");
    QTest::newRow("looks like a comment") << QStringLiteral(";x");
    QTest::newRow("looks like a section") << QStringLiteral("[connect]");
    QTest::newRow("Turkish") << QStringLiteral("Çağrı Şükrü İğdır ı");
    QTest::newRow("every Windows-1254 punctuation") << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹Œ‘’“”•–—˜™š›œŸ");
    QTest::newRow("unassigned bytes as characters")
        << QString::fromUtf16(u"\u0081\u008D\u008E\u008F\u0090\u009D\u009E");
}

void TestIniFile::writtenValueReadsBack()
{
    QFETCH(QString, value);

    IniFile ini(path());
    // Once into a new key, once over an existing one.
    for (int round = 0; round < 2; ++round) {
        // The first round writes a new key into a new file. The second writes over the existing
        // key, which by then has "after" below it.
        QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), value));
        QCOMPARE(
            ini.readString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QStringLiteral("<d>")), value);
        // Writing "after" means that in the second round sifre is no longer the last key of its
        // section.
        QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("after"), QStringLiteral("z")));
    }
    // If a value had broken onto another line or been taken for a comment or a header, the key
    // list would show a stray key or lose "after".
    QCOMPARE(ini.keys(QStringLiteral("ayarlar")),
        (QStringList { QStringLiteral("sifre"), QStringLiteral("after") }));
}

void TestIniFile::storesTurkishTextAsCp1254()
{
    // Writing into a missing file creates the header and the key with CR LF, and the text goes out
    // in Windows-1254.
    IniFile ini(path());
    const QString text = QStringLiteral("ĞÜŞİÖÇ ğüşıöç");
    QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("bayi_kodu"), text));
    QCOMPARE(readRaw(path()),
        QByteArray("[ayarlar]\r\nbayi_kodu=\xD0\xDC\xDE\xDD\xD6\xC7 \xF0\xFC\xFE\xFD\xF6\xE7\r\n"));
    QCOMPARE(ini.readString(QStringLiteral("ayarlar"), QStringLiteral("bayi_kodu"), QString()), text);
}

void TestIniFile::writesIntegersAsDecimalText()
{
    IniFile ini(path());
    QVERIFY(ini.writeInteger(QStringLiteral("ayarlar"), QStringLiteral("plasiyer_bayi"), 1));
    // -2147483647 - 1 spells the smallest int without a literal that is out of range before
    // negation.
    QVERIFY(ini.writeInteger(QStringLiteral("ayarlar"), QStringLiteral("n"), -2147483647 - 1));
    QCOMPARE(readRaw(path()), QByteArray("[ayarlar]\r\nplasiyer_bayi=1\r\nn=-2147483648\r\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("ayarlar"), QStringLiteral("n"), 0), -2147483647 - 1);

    // Overwriting 1 with 0 changes the line in place. Reading it back must give 0, not the default
    // 5, so zero is not mistaken for a missing key.
    QVERIFY(ini.writeInteger(QStringLiteral("ayarlar"), QStringLiteral("plasiyer_bayi"), 0));
    QCOMPARE(ini.readInteger(QStringLiteral("ayarlar"), QStringLiteral("plasiyer_bayi"), 5), 0);
    QCOMPARE(ini.readString(QStringLiteral("ayarlar"), QStringLiteral("plasiyer_bayi"), QString()),
        QStringLiteral("0"));
}

// The writes a first run makes, in their order: the address at start-up, the login fields
// when the login window closes.
void TestIniFile::buildsNewFileKeyByKey()
{
    // New sections go at the end and new keys after the last key of their section, so the file
    // keeps the order of the first writes. The second write to iw changes its line in place.
    IniFile ini(path());
    QVERIFY(ini.writeString(QStringLiteral("connect"), QStringLiteral("iw"), QStringLiteral("0A1B")));
    // The trailing blank in "120 " makes the write quote the value.
    QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("bayi_kodu"), QStringLiteral("120 ")));
    QVERIFY(ini.writeInteger(QStringLiteral("ayarlar"), QStringLiteral("plasiyer_bayi"), 0));
    QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QStringLiteral("x")));
    QVERIFY(
        ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifremi_hatirla"), QStringLiteral("H")));
    QVERIFY(ini.writeString(QStringLiteral("connect"), QStringLiteral("iw"), QStringLiteral("0A1C")));

    QCOMPARE(readRaw(path()),
        QByteArray("[connect]\r\n"
                   "iw=0A1C\r\n"
                   "[ayarlar]\r\n"
                   "bayi_kodu=\"120 \"\r\n"
                   "plasiyer_bayi=0\r\n"
                   "sifre=x\r\n"
                   "sifremi_hatirla=H\r\n"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("ayarlar.ini") });
}

void TestIniFile::newFileIsPrivateToOwner()
{
    // With no umask a file would otherwise come out readable and writable by everyone.
    const UmaskGuard noMask(0);
    // With the umask cleared, a 0600 result shows that IniFile sets the mode itself rather than
    // relying on the umask. The second write, over an existing key, must leave the mode at 0600 as
    // well.
    IniFile ini(path());
    QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QStringLiteral("x")));
    QCOMPARE(modeOf(path()), mode_t(0600));
    QVERIFY(ini.writeString(QStringLiteral("ayarlar"), QStringLiteral("sifre"), QStringLiteral("y")));
    QCOMPARE(modeOf(path()), mode_t(0600));
}

void TestIniFile::existingFileIsMadeOwnerOnly()
{
    writeRaw(path(), "[a]\nk=1\n");
    // The file is first made readable by group and others, so the write must narrow it.
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), 0644) == 0);
    IniFile ini(path());
    QVERIFY(ini.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2")));
    // One write is enough to make the file owner-only. Its content changes only in the key's line,
    // and the file keeps its LF ends.
    QCOMPARE(modeOf(path()), mode_t(0600));
    QCOMPARE(readRaw(path()), QByteArray("[a]\nk=2\n"));
}

void TestIniFile::failedWriteLeavesNoTrace()
{
    // The folder does not exist.
    const QString inMissingFolder = m_dir->filePath(QStringLiteral("missing/ayarlar.ini"));
    IniFile missingFolder(inMissingFolder);
    // The write reports failure, and no file appears in the missing folder.
    QVERIFY(!missingFolder.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
    QVERIFY(!QFile::exists(inMissingFolder));

    // The path names a folder: nothing can be read, so nothing is replaced.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.ini")));
    const QString folder = m_dir->filePath(QStringLiteral("folder.ini"));
    IniFile notAFile(folder);
    QVERIFY(!notAFile.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
    // The folder is still a folder afterwards; nothing has replaced it with a file.
    QVERIFY(QFileInfo(folder).isDir());
    // A path that names a folder reads like a missing file, so the default comes back.
    QCOMPARE(notAFile.readString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("d")),
        QStringLiteral("d"));
}

// Runs the tests under a QCoreApplication. The class is declared in this .cpp, so the moc output
// for its Q_OBJECT is included below.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
