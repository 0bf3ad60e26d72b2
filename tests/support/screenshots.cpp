/*
 * Returns <build>/screenshots/name and makes the folder first, so the caller can write the file at
 * once.
 */
#include "screenshots.h"

#include "test_database.h"

#include <QDir>

QString screenshots_path(const QString& name)
{
    const QString dir = TestDatabase::buildDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}
