/*
 * Reads the state file that overrides a PortalState. read_state_file loads the file as UTF-8 and
 * hands the text to apply_state_text, which walks it line by line, splits each line at its first
 * "=" and passes the value through unescape_state_value before storing it in the matching field. A
 * missing path or an unreadable file leaves the base untouched.
 */
#include "portal_state.h"

#include <QFile>
#include <QStringList>

QString unescape_state_value(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash as the last character has nothing to escape, so it is kept as it is: "a\"
        // stays "a\".
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            // An unknown escape keeps its backslash, and the next character is then read on its
            // own, so "\x" stays "\x".
            out += c;
            continue;
        }
        // Skips the escaped character, which has already been written out as its replacement.
        ++i;
    }
    return out;
}

PortalState apply_state_text(const PortalState& base, const QString& text)
{
    PortalState state = base;
    const QStringList lines = text.split(u'\n');
    for (const QString& rawLine : lines) {
        // Trimming also drops the "\r" left by CRLF line ends, so a file with Windows line ends
        // reads the same.
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        // Only the first "=" splits the line, so a value may hold more: "address-cipher=ab=c"
        // stores "ab=c".
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Keys are matched in lower case, so "Probe=1" sets the probe too.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = unescape_state_value(line.mid(eq + 1).trimmed());
        if (key == u"probe")
            state.probe = value;
        else if (key == u"maintenance")
            state.maintenance = value;
        else if (key == u"refresh-address")
            state.refreshAddress = value;
        else if (key == u"address-cipher")
            state.addressCipher = value;
        else if (key == u"inside-address-cipher") {
            state.insideAddressCipher = value;
            // The flag is set even for an empty value, so "inside-address-cipher=" makes ic_ip
            // empty instead of falling back to the outside address.
            state.insideAddressSet = true;
        }
    }
    return state;
}

PortalState read_state_file(const QString& path, const PortalState& base)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return base;
    return apply_state_text(base, QString::fromUtf8(file.readAll()));
}
