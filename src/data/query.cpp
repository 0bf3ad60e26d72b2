/*
 * Holds a statement, writes its named parameters into the text as SQL literals, runs it through
 * the connection and reads the result by column name at a current row. setParam stores each
 * parameter under its lower-case name without the colon; open and execSql bind them with
 * bind_parameters, and open keeps the ResultSet whose row m_row the cursor methods move. Each
 * typed reader finds its column with cell, which throws when no result is open or the name is
 * unknown, and returns an empty value once past the last row. setSql, open and execSql each close
 * the previous result first.
 */
#include "query.h"

#include "connection.h"
#include "failure.h"
#include "sql_dates.h"
#include "sql_text.h"

namespace {

QString literalOf(const QVariant& value)
{
    // An invalid or null QVariant becomes the bare keyword null.
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return number_to_sql_text(value.toDouble());
    case QMetaType::QDate:
        return date_to_sql_text(value.toDate());
    case QMetaType::QDateTime:
        // A date-time becomes a quoted "yyyy-MM-dd HH:mm:ss" text, while a plain date goes through
        // date_to_sql_text.
        return sql_quote(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // An empty array becomes "" and any other a hex literal: bytes 0x01 0xFF give X'01ff'.
        return bytes.isEmpty()
            ? QStringLiteral("\"\"")
            : QStringLiteral("X'") + QString::fromLatin1(bytes.toHex()) + QLatin1Char('\'');
    }
    default:
        // Any other type is quoted from its text.
        return sql_quote(value.toString());
    }
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QString normalisedName(const QString& name)
{
    // ":D_Name" and "d_name" both give "d_name", so lookups ignore the colon and case.
    return (name.startsWith(QLatin1Char(':')) ? name.mid(1) : name).toLower();
}

} // namespace

QString bind_parameters(const QString& sql, const QList<QPair<QString, QVariant>>& params)
{
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // A quoted literal or backquoted name is copied unchanged, so a ":name" inside it is never
        // replaced.
        if (c == u'\'' || c == u'"' || c == u'`') {
            // copy the literal or quoted name as it stands
            const qsizetype start = i++;
            while (i < n) {
                // Outside backquotes a backslash skips the next character, so an escaped quote
                // does not end the literal.
                if (sql.at(i) == u'\\' && c != u'`') {
                    i += 2;
                    continue;
                }
                if (sql.at(i) == c) {
                    // A doubled quote stands for one quote and the literal goes on.
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // The backslash step can put i one past the end of an unterminated literal; qMin keeps
            // the copy inside the text.
            out += QStringView(sql).mid(start, qMin(i, n) - start);
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // A "--" comment is copied up to its newline, which the plain-character branch then
            // copies.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && isNameChar(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            bool found = false;
            // The first entry of that name wins; setParam already keeps names unique.
            for (const auto& p : params) {
                if (normalisedName(p.first) == name) {
                    out += literalOf(p.second);
                    found = true;
                    break;
                }
            }
            // An unknown name stays as ":name", colon included, and reaches the server as it
            // stands.
            if (!found)
                out += QStringView(sql).mid(i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

Query::Query(Connection& connection)
    : m_connection(connection)
{ }

void Query::setSql(const QString& sql)
{
    close();
    m_sql = sql;
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // Because names are stored normalised, setting ":A" and then "a" replaces the first value
    // instead of adding a second.
    const QString key = normalisedName(name);
    for (auto& p : m_params) {
        if (normalisedName(p.first) == key) {
            p.second = value;
            return;
        }
    }
    m_params.append({ key, value });
}

void Query::clear()
{
    close();
    m_sql.clear();
    m_params.clear();
}

QString Query::boundSql() const
{
    // Without parameters the text is sent without being scanned at all.
    return m_params.isEmpty() ? m_sql : bind_parameters(m_sql, m_params);
}

void Query::open()
{
    close();
    m_result = m_connection.run(boundSql());
    // A statement that gives no rows, such as an update, fails here when opened.
    if (!m_result)
        throw DatabaseError(0, QStringLiteral("SQL statement doesn't return rows"));
    m_row = 0;
}

quint64 Query::execSql()
{
    close();
    quint64 affected = 0;
    m_connection.run(boundSql(), &affected);
    return affected;
}

void Query::close()
{
    m_result.reset();
    m_row = 0;
}

int Query::rowCount() const
{
    return m_result ? m_result->rowCount() : 0;
}

bool Query::eof() const
{
    // With no result, and at once for an empty result, eof holds.
    return !m_result || m_row >= m_result->rowCount();
}

void Query::next()
{
    // next stops at rowCount, the first position where eof holds.
    if (m_result && m_row < m_result->rowCount())
        ++m_row;
}

bool Query::hasField(const QString& name) const
{
    return m_result && m_result->columnIndex(name) >= 0;
}

QStringList Query::fieldNames() const
{
    return m_result ? m_result->columnNames() : QStringList();
}

int Query::cell(const QString& name) const
{
    // Thrown as a plain Failure named "DatabaseError", so a handler catching DatabaseError does
    // not see it.
    if (!m_result)
        throw Failure(QStringLiteral("DatabaseError"), QStringLiteral("Dataset not open: ") + name);
    const int column = m_result->columnIndex(name);
    if (column < 0)
        throw Failure(QStringLiteral("DatabaseError"), QStringLiteral("Field '%1' not found").arg(name));
    return column;
}

bool Query::isNull(const QString& name) const
{
    const int column = cell(name);
    // The column name is checked even past the last row, where every column then reads as null.
    return eof() || m_result->isNull(m_row, column);
}

QString Query::text(const QString& name) const
{
    const int column = cell(name);
    return eof() ? QString() : m_result->text(m_row, column);
}

qint64 Query::integer(const QString& name) const
{
    const int column = cell(name);
    return eof() ? 0 : m_result->integer(m_row, column);
}

double Query::number(const QString& name) const
{
    const int column = cell(name);
    return eof() ? 0 : m_result->number(m_row, column);
}

QDate Query::date(const QString& name) const
{
    return date_of_sql_text(text(name));
}

QDateTime Query::dateTime(const QString& name) const
{
    return date_time_of_sql_text(text(name));
}

QByteArray Query::blob(const QString& name) const
{
    const int column = cell(name);
    return eof() ? QByteArray() : m_result->bytes(m_row, column);
}

std::unique_ptr<ResultSet> Query::takeResult()
{
    // The moved-from m_result is empty, so afterwards isOpen is false and rowCount is 0.
    m_row = 0;
    return std::move(m_result);
}
