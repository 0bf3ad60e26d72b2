/*
 * Checks SingleInstanceLock, built from a name and a folder, with each test in its own temporary
 * folder. A second lock on the same name and folder is refused while the first is held, and
 * destroying the holder frees it. A lock file left by a process that has exited does not block,
 * and a folder that cannot be written gives Failed with a nonzero errorNumber.
 */
#include "platform/single_instance.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance final : public QObject
{
    Q_OBJECT

private slots:
    void secondLockIsRefused()
    {
        QTemporaryDir dir;
        SingleInstanceLock first(QStringLiteral("Dervani"), dir.path());
        QCOMPARE(first.acquire(), SingleInstanceLock::Result::Acquired);
        SingleInstanceLock second(QStringLiteral("Dervani"), dir.path());
        QCOMPARE(second.acquire(), SingleInstanceLock::Result::AlreadyRunning);
    }

    void releasedOnDestruction()
    {
        QTemporaryDir dir;
        {
            SingleInstanceLock first(QStringLiteral("Dervani"), dir.path());
            QCOMPARE(first.acquire(), SingleInstanceLock::Result::Acquired);
        }
        SingleInstanceLock again(QStringLiteral("Dervani"), dir.path());
        QCOMPARE(again.acquire(), SingleInstanceLock::Result::Acquired);
    }

    // A crashed run leaves its lock file behind; its process is gone, so it does not block.
    void staleLockFromACrashedRun()
    {
        QTemporaryDir dir;
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        // If processId reports 0 once the process has finished, 999999 is used instead, a pid
        // taken to belong to no live process.
        const qint64 pid = gone.processId() ? gone.processId() : 999999;
        SingleInstanceLock probe(QStringLiteral("Dervani"), dir.path());
        QFile file(probe.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file holds the exited pid, this program's name and this host's name, one per line,
        // so on this machine only whether the pid is alive can decide.
        file.write(QByteArray::number(pid) + '\n' + QCoreApplication::applicationName().toUtf8() + '\n'
            + QSysInfo::machineHostName().toUtf8() + '\n');
        file.close();
        QCOMPARE(probe.acquire(), SingleInstanceLock::Result::Acquired);
    }

    void unwritableFolderFails()
    {
        // A folder that cannot be created under /proc, so acquiring fails.
        SingleInstanceLock lock(QStringLiteral("Dervani"), QStringLiteral("/proc/1/yok"));
        QCOMPARE(lock.acquire(), SingleInstanceLock::Result::Failed);
        QVERIFY(lock.errorNumber() != 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
