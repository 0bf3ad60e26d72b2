/*
 * Decides from a statement's leading verb whether it only reads. After leading noise is skipped,
 * the first word picks the rule. A reading verb passes unless the text contains an outfile,
 * dumpfile or for-update clause anywhere. A call passes only when its procedure name is in the
 * fixed reader set. Any other verb, and an empty statement, counts as a write.
 */
#include "statement_kind.h"

#include <QSet>

namespace {

// Skips blanks, line ends and comments at the start of the statement.
qsizetype skipLeadingNoise(const QString& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        // Opening parentheses are skipped as well, so "(select ...)" is still judged by its verb.
        if (sql.at(i).isSpace() || sql.at(i) == u'(') {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // A block comment with no end runs to the end of the text, which leaves no verb.
            i = end < 0 ? n : end + 2;
        } else if (sql.mid(i, 2) == QLatin1String("--") || sql.at(i) == u'#') {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end + 1;
        } else {
            break;
        }
    }
    return i;
}

QString wordAt(const QString& sql, qsizetype& i)
{
    const qsizetype start = i;
    while (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_'))
        ++i;
    return sql.mid(start, i - start).toLower();
}

} // namespace

bool is_read_only_procedure(const QString& name)
{
    static const QSet<QString> readers = {
        QStringLiteral("pr_ayarlar_acilis"),
        QStringLiteral("pr_cari_ac"),
        QStringLiteral("pr_resim_ac"),
        QStringLiteral("pr_stok_sorgulama"),
        QStringLiteral("pr_hzl"),
        QStringLiteral("pr_proforma_stok"),
        QStringLiteral("pr_proforma_duzeltme"),
    };
    return readers.contains(name.toLower());
}

bool is_read_only_statement(const QString& sql)
{
    qsizetype i = skipLeadingNoise(sql);
    const QString verb = wordAt(sql, i);
    if (verb == QLatin1String("select") || verb == QLatin1String("show") || verb == QLatin1String("describe")
        || verb == QLatin1String("desc") || verb == QLatin1String("explain")) {
        // "select ... into" and "select ... for update" write or lock.
        const QString lower = sql.toLower();
        return !lower.contains(QLatin1String(" into outfile"))
            && !lower.contains(QLatin1String(" into dumpfile"))
            && !lower.contains(QLatin1String("for update"));
    }
    if (verb == QLatin1String("call")) {
        // Skips the noise after the verb; the offset found in the tail is shifted back by i to
        // index the whole text.
        i = skipLeadingNoise(sql.mid(i)) + i;
        QString name = wordAt(sql, i);
        return is_read_only_procedure(name);
    }
    return false;
}
