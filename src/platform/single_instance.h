#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The single-instance lock (a named system mutex on Windows): a per-user lock file in the
// runtime folder. Held for the whole run and released on exit; a lock left by a crashed run
// (its process is gone) does not block the next start.
class SingleInstanceLock final
{
public:
    enum class Result
    {
        Acquired,
        AlreadyRunning,
        Failed
    };

    // `name` names the lock ("Dervani"); `folder` defaults to the user's runtime folder.
    explicit SingleInstanceLock(const QString& name, const QString& folder = {});
    ~SingleInstanceLock();

    Result acquire();
    // The system error number when acquire() failed.
    int errorNumber() const { return m_error; }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_error = 0;
};
