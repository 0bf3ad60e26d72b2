/*
 * Reads the calculator program from the deployment settings, prefers a copy in the program folder
 * for a relative name, and starts it detached.
 */
#include "calculator.h"

#include "data/deployment_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

bool start_calculator(const QString& folder)
{
    QString program = read_deployment_settings(folder).calculator_program.trimmed();
    if (program.isEmpty())
        return false;
    if (QFileInfo(program).isRelative() && !folder.isEmpty()) {
        const QString beside = QDir(folder).filePath(program);
        if (QFileInfo(beside).isFile())
            program = beside;
    }
    return QProcess::startDetached(program, {});
}
