#pragma once

#include <QString>
#include <QStringList>

// A Windows INI file, read and written key by key the way the Windows profile functions do it.
// The object holds only the path: every read opens, reads and closes the file, and every write
// reads it, changes it and replaces it at once, so the file is never held open between uses.
//
// Reading
// - A missing or unreadable file, a missing section or a missing key gives the default.
//   A key that is present with an empty value gives the empty text, not the default.
// - Section and key names are compared without regard to letter case. When a section occurs
//   more than once only the first one counts; likewise the first of repeated keys.
// - Blanks (spaces, tabs) around section names, key names and values are ignored. A value
//   entirely enclosed in a matching pair of double or single quotes loses the two quotes;
//   blanks inside the quotes are kept.
// - A line whose first non-blank character is ';' is a comment. Lines before the first
//   section header and lines without '=' belong to no key.
// - Lines may end in CR LF or LF.
// - Text is Windows-1254. A file that starts with a UTF-8 byte order mark is read as UTF-8
//   instead (and stays UTF-8 with its mark when written).
//
// Writing
// - Only the line of the key changes; every other byte of the file (other sections, keys,
//   comments, blank lines, line ends) stays as it was. An existing key keeps its spelling and
//   the layout before its value ("Key = old" becomes "Key = new").
// - A missing key is added after the last key line of its section, so blank lines and
//   comments that end the section stay below it. A missing section is appended at the end of
//   the file as a "[section]" line followed by the "key=value" line.
// - New lines take the line end of the file (that of its first line); a new file gets CR LF,
//   the line end of the existing installations' files.
// - Values are single-line: every line break in a value (CR LF, CR or LF) is written as one
//   blank. Characters Windows-1254 cannot represent are written as '?'.
// - A value that would not read back as written (it starts or ends with a blank, or starts and
//   ends with the same quote character) is written enclosed in double quotes, which reading
//   strips again; any other value is written as it stands.
// - The file is replaced through a temporary file in the same folder, so a crash leaves the
//   old or the new file, never half of one. Every write leaves the file readable and writable
//   by the owner only (it holds the remembered password), an existing file included.
//
// Section names must not contain ']', key names must not contain '=', and neither may hold a
// line break or start or end with a blank.
class IniFile final
{
public:
    explicit IniFile(QString path);

    const QString& path() const noexcept { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value as a decimal integer (an optional sign, then digits); a value that is not
    // such a number, or that does not fit, gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

    bool sectionExists(const QString& section) const;
    // The key names of the section in file order, spelt as in the file.
    QStringList keys(const QString& section) const;

    // Both return false when the file could not be written; the file is then unchanged.
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);

private:
    QString m_path;
};
