/*
 * Builds the lock file path once, then acquire() takes a non-blocking QLockFile there and maps the
 * outcome to acquired, already running or failed with a stored error number.
 */
#include "single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>

SingleInstanceLock::SingleInstanceLock(const QString& name, const QString& folder)
{
    QString dir = folder;
    // Without a folder the runtime location is used, and the temporary folder when the platform
    // reports none.
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
}

SingleInstanceLock::~SingleInstanceLock() = default;

SingleInstanceLock::Result SingleInstanceLock::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // no age limit: only a lock whose process is gone counts as stale
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return Result::Acquired;
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        return Result::AlreadyRunning;
    case QLockFile::PermissionError:
        m_error = EACCES;
        return Result::Failed;
    default:
        // Other errors keep errno, falling back to EIO so a failure never reports 0.
        m_error = errno ? errno : EIO;
        return Result::Failed;
    }
}
