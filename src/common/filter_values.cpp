/*
 * Removes duplicate column texts, keeping each one's first appearance, then sorts them
 * locale-aware; also formats the navigator's record counter.
 */
#include "filter_values.h"

#include <QSet>
#include <algorithm>

QStringList filter_values(const QStringList& shown)
{
    QStringList values;
    QSet<QString> seen;
    for (const QString& text : shown) {
        if (seen.contains(text))
            continue;
        seen.insert(text);
        values << text;
    }
    std::sort(values.begin(), values.end(),
        [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return values;
}

QString navigator_text(int currentRow, int rowCount)
{
    // A current row of -1 shows 0; a current row of 4 among 20 rows reads "Kayıt No : 5 - Toplam
    // Kayıt : 20".
    return QStringLiteral("Kayıt No : %1 - Toplam Kayıt : %2")
        .arg(currentRow >= 0 ? currentRow + 1 : 0)
        .arg(rowCount);
}
