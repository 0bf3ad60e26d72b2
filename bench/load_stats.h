#pragma once

#include <QMap>
#include <QMutex>
#include <QString>
#include <vector>

// Times and errors of every statement of a load run, by kind; shared by the dealers' threads.
class LoadStats final
{
public:
    void add(const QString& kind, double ms);
    void error(const QString& kind);
    QMap<QString, std::vector<double>> times();
    QMap<QString, int> errors();
    long long statements();

private:
    QMutex m_mutex;
    QMap<QString, std::vector<double>> m_times;
    QMap<QString, int> m_errors;
    long long m_statements = 0;
};
