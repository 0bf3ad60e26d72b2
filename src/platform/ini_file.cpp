/*
 * Reads and writes an ini file by loading it into a Document of lines on each call: reads find the
 * section and key and return the value, while writes change or add one line and save the whole
 * file back. Lines keep their bytes and line ends, so lines not touched are written back
 * unchanged; the text encoding is UTF-8 when the file starts with a BOM and Windows-1254
 * otherwise. Section and key names compare without regard to case, and the first match wins.
 */
#include "ini_file.h"

#include "cp1254.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <limits>
#include <utility>

namespace {

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray crlf = QByteArrayLiteral("\r\n");

enum class LineKind
{
    Blank,
    Comment,
    Section,
    Key,
    Other
};

struct Line
{
    QByteArray content; // the bytes of the line without its line end
    QByteArray ending; // "\r\n", "\n", or empty for a last line that has none
    LineKind kind = LineKind::Other;
    QString name; // section or key name, blanks removed
    QString value; // key value, blanks removed, quotes still on
};

// Blanks are space, tab, CR, VT and FF; newline is not among them, since load splits the lines on
// it.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    // Example: " \tPort \r" gives "Port"; a text of blanks only gives an empty string.
    return text.sliced(begin, end - begin).toString();
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool isQuoted(const QString& value)
{
    // A value is quoted when it has at least two characters and begins and ends with the same
    // quote character: 'a' is, while 'a" and a lone quote are not.
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QString unquoted(const QString& value)
{
    return isQuoted(value) ? value.sliced(1, value.size() - 2) : value;
}

// The value as it goes into the file: one line, and quoted when reading would otherwise
// change it.
QString storedForm(const QString& value)
{
    // Line breaks become spaces because a value must stay on its key's line: "a\r\nb" becomes "a
    // b".
    QString line = value;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    const bool blankAtEdge = !line.isEmpty() && (isBlank(line.front()) || isBlank(line.back()));
    // Quoting keeps values that reading would change: " x" is stored with double quotes around it,
    // so the trim on read keeps its blank, and a value already quoted like 'a' is wrapped once
    // more, so unquoting on read removes only the outer pair.
    if (blankAtEdge || isQuoted(line))
        return u'"' + line + u'"';
    return line;
}

void classify(Line& line, const QString& text)
{
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == u';') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == u'[') {
        // A line starting with '[' is a section only with a ']' after it: "[]" gives an empty
        // name, and "[abc" stays Other.
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = trimBlanks(QStringView(trimmed).sliced(1, close - 1));
        }
    } else if (const qsizetype equals = trimmed.indexOf(u'='); equals > 0) {
        line.kind = LineKind::Key;
        line.name = trimBlanks(QStringView(trimmed).first(equals));
        line.value = trimBlanks(QStringView(trimmed).sliced(equals + 1));
    }
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class LoadResult
{
    Loaded,
    Missing,
    Failed
};

class Document
{
public:
    LoadResult load(const QString& path)
    {
        // A missing file is told apart from an unreadable one, so writeString can create the first
        // but never overwrites the second.
        if (!QFileInfo::exists(path))
            return LoadResult::Missing;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return LoadResult::Failed;
        QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return LoadResult::Failed;
        file.close();

        // The BOM decides the encoding for reading and for writing back; it is removed here and
        // put back by save().
        if (bytes.startsWith(utf8Bom)) {
            m_utf8 = true;
            bytes.remove(0, utf8Bom.size());
        }
        qsizetype start = 0;
        while (start < bytes.size()) {
            Line line;
            // Lines split on '\n' alone; a CR before it is cut off and kept as a CRLF ending, so
            // mixed line ends survive a save.
            const qsizetype newline = bytes.indexOf('\n', start);
            // A last line without a newline keeps an empty ending, so the file is saved without a
            // final newline too; an empty file gives no lines.
            if (newline < 0) {
                line.content = bytes.sliced(start);
                start = bytes.size();
            } else {
                line.content = bytes.sliced(start, newline - start);
                line.ending = QByteArrayLiteral("\n");
                if (line.content.endsWith('\r')) {
                    line.content.chop(1);
                    line.ending = crlf;
                }
                start = newline + 1;
            }
            // The line is classified from its decoded text, while content keeps the raw bytes for
            // saving.
            classify(line, decode(line.content));
            m_lines.append(std::move(line));
        }
        return LoadResult::Loaded;
    }

    bool save(const QString& path) const
    {
        QByteArray bytes;
        if (m_utf8)
            bytes += utf8Bom;
        for (const Line& line : m_lines)
            bytes += line.content + line.ending;

        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the old file in place.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // it holds the remembered password: owner only, however the file was made before
        if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            file.cancelWriting();
            return false;
        }
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    // The index of the section's (first) header line, or -1.
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            if (m_lines.at(i).kind == LineKind::Section && sameName(m_lines.at(i).name, section))
                return i;
        }
        return -1;
    }

    // The index after the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        // A section runs to the next header line or to the end of the file; lines before the first
        // header belong to no section.
        while (i < m_lines.size() && m_lines.at(i).kind != LineKind::Section)
            ++i;
        return i;
    }

    // Only the lines up to the next header are searched, so the same key under a later duplicate
    // header of this section is never seen.
    qsizetype findKey(qsizetype header, const QString& key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (m_lines.at(i).kind == LineKind::Key && sameName(m_lines.at(i).name, key))
                return i;
        }
        return -1;
    }

    const Line& line(qsizetype index) const { return m_lines.at(index); }

    // Replaces the value of the key line at `index`, keeping everything up to the blanks
    // after its '=' byte for byte.
    void replaceValue(qsizetype index, const QString& stored)
    {
        Line& line = m_lines[index];
        // Example: for "  Port =  80" the bytes "  Port =  " are kept and the encoded new value is
        // appended; everything from the old value's start, a trailing comment included, is
        // replaced.
        qsizetype valueStart = line.content.indexOf('=') + 1;
        while (valueStart < line.content.size()
            && (line.content.at(valueStart) == ' ' || line.content.at(valueStart) == '\t'))
            ++valueStart;
        line.content = line.content.first(valueStart) + encode(stored);
    }

    // Adds a key line after the last line of the section that is neither blank nor comment.
    void addKey(qsizetype header, const QString& key, const QString& stored)
    {
        // Example: under a header with a=1, a blank line and ";note", last is the a=1 line, so the
        // new key goes before the blank line; in a section without keys or other content it goes
        // right after the header.
        qsizetype last = header;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const LineKind kind = m_lines.at(i).kind;
            if (kind != LineKind::Blank && kind != LineKind::Comment)
                last = i;
        }
        insertLine(last + 1, key + u'=' + stored);
    }

    void addSection(const QString& section, const QString& key, const QString& stored)
    {
        // A missing section is appended at the end of the file with its one key.
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + stored);
    }

private:
    QString decode(const QByteArray& bytes) const
    {
        return m_utf8 ? QString::fromUtf8(bytes) : cp1254_decode(bytes);
    }

    QByteArray encode(const QString& text) const { return m_utf8 ? text.toUtf8() : cp1254_encode(text); }

    // The file's own line end (that of its first line), CR LF for a file without one.
    QByteArray lineEnding() const
    {
        // The first line that has an ending decides; a file of one unterminated line, or of none,
        // gets CRLF.
        for (const Line& line : m_lines) {
            if (!line.ending.isEmpty())
                return line.ending;
        }
        return crlf;
    }

    void insertLine(qsizetype index, const QString& text)
    {
        const QByteArray ending = lineEnding();
        // The line before the insert point may be an unterminated last line; it gets an ending
        // first so the new line does not join it.
        if (index > 0 && m_lines.at(index - 1).ending.isEmpty())
            m_lines[index - 1].ending = ending;
        Line line;
        line.content = encode(text);
        line.ending = ending;
        // The new line is classified from its text, so later searches in the same Document see it.
        classify(line, text);
        m_lines.insert(index, std::move(line));
    }

    bool m_utf8 = false;
    QList<Line> m_lines;
};

// Parses an optionally signed decimal integer, the whole text.
bool parseInteger(const QString& text, int& result)
{
    // Blanks are not allowed, so readInteger trims first; "", "+" and "-" fail.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    if (i == text.size())
        return false;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c.unicode() - u'0');
        // The magnitude stops past INT_MAX + 1 so the qint64 cannot overflow; that bound lets
        // "-2147483648" through, while "2147483648" fails the positive check below.
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max())
        return false;
    result = static_cast<int>(value);
    return true;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{ }

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    Document document;
    // Each read loads the file again; a missing or unreadable file, section or key gives the
    // default.
    if (document.load(m_path) != LoadResult::Loaded)
        return defaultValue;
    const qsizetype header = document.findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype index = document.findKey(header, key);
    if (index < 0)
        return defaultValue;
    // Quotes come off only after the trim done at load, so a value written as " x " inside double
    // quotes reads as " x ".
    return unquoted(document.line(index).value);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // A missing key reads as an empty text, which fails to parse and gives the default; a quoted "
    // 7 " reads as 7 after unquoting and trimming.
    if (!parseInteger(trimBlanks(readString(section, key, QString())), value))
        return defaultValue;
    return value;
}

bool IniFile::sectionExists(const QString& section) const
{
    Document document;
    return document.load(m_path) == LoadResult::Loaded && document.findSection(section) >= 0;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    Document document;
    if (document.load(m_path) != LoadResult::Loaded)
        return names;
    const qsizetype header = document.findSection(section);
    if (header < 0)
        return names;
    const qsizetype end = document.sectionEnd(header);
    // Names come in file order and with the file's spelling; duplicate keys appear each time.
    for (qsizetype i = header + 1; i < end; ++i) {
        if (document.line(i).kind == LineKind::Key)
            names.append(document.line(i).name);
    }
    return names;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Document document;
    const LoadResult loaded = document.load(m_path);
    if (loaded == LoadResult::Failed)
        return false; // never replace a file we could not read

    const QString stored = storedForm(value);
    const qsizetype header = document.findSection(section);
    // Three cases: a missing section gets a header and the key at the end, an existing key keeps
    // its line's prefix, and a new key joins its section after the last line that is neither blank
    // nor comment.
    if (header < 0) {
        document.addSection(section, key, stored);
    } else if (const qsizetype index = document.findKey(header, key); index >= 0) {
        document.replaceValue(index, stored);
    } else {
        document.addKey(header, key, stored);
    }
    // A missing file reaches this point with an empty Document, so the save creates it holding the
    // one section and key.
    return document.save(m_path);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    // QString::number gives plain decimal, which readInteger parses back.
    return writeString(section, key, QString::number(value));
}
