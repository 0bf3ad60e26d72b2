/*
 * Every method takes the one mutex, so dealer threads can record concurrently; readers get copies
 * of the maps and count. Only add() counts a statement, while error() counts errors alone.
 */
#include "load_stats.h"

void LoadStats::add(const QString& kind, double ms)
{
    QMutexLocker lock(&m_mutex);
    m_times[kind].push_back(ms);
    ++m_statements;
}

void LoadStats::error(const QString& kind)
{
    QMutexLocker lock(&m_mutex);
    ++m_errors[kind];
}

QMap<QString, std::vector<double>> LoadStats::times()
{
    QMutexLocker lock(&m_mutex);
    return m_times;
}

QMap<QString, int> LoadStats::errors()
{
    QMutexLocker lock(&m_mutex);
    return m_errors;
}

long long LoadStats::statements()
{
    QMutexLocker lock(&m_mutex);
    return m_statements;
}
