#include "common/calculator.h"
#include "data/deployment_settings.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The calculator is a deployment setting; these cases name a small script of their own that
// leaves a mark file when it runs.
class TestCalculator final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString markFile() const { return m_folder.filePath(QStringLiteral("hesap_calisti")); }

    void setCalculator(const QString& program)
    {
        IniFile ini(settings_file_path(m_folder.path()));
        QVERIFY(ini.writeString(
            QString::fromLatin1(kDeploymentSection), QStringLiteral("hesap_makinesi"), program));
    }

    // A script that touches the mark file, `name` inside the program folder.
    QString writeScript(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return {};
        script.write("#!/bin/sh\ntouch \"" + QFile::encodeName(markFile()) + "\"\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // the program folder as the session holds it: with its separator at the end
    QString programFolder() const { return m_folder.path() + QLatin1Char('/'); }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        QFile::remove(markFile());
        QFile::remove(settings_file_path(m_folder.path()));
    }

    void startsTheProgramOfTheSettings_data()
    {
        QTest::addColumn<bool>("relative");
        QTest::newRow("full path") << false;
        QTest::newRow("beside the program") << true;
    }

    void startsTheProgramOfTheSettings()
    {
        QFETCH(bool, relative);
        const QString script = writeScript(QStringLiteral("hesap makinesi.sh"));
        QVERIFY(!script.isEmpty());
        setCalculator(relative ? QStringLiteral("hesap makinesi.sh") : script);
        QVERIFY(start_calculator(programFolder()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(markFile()), 10000);
    }

    void missingProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("no such file") << QStringLiteral("/yok/hesap_makinesi");
        QTest::newRow("not on the path") << QStringLiteral("dervani-olmayan-hesap-makinesi");
        QTest::newRow("empty setting") << QString();
    }

    void missingProgram()
    {
        QFETCH(QString, program);
        setCalculator(program);
        QVERIFY(!start_calculator(programFolder()));
    }

    void notExecutable()
    {
        const QString script = writeScript(QStringLiteral("calistirilamaz.sh"));
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        setCalculator(script);
        // As root the execute bit is all that stops a file from running.
        QVERIFY(!start_calculator(programFolder()));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(markFile()));
    }
};

QTEST_GUILESS_MAIN(TestCalculator)
#include "test_calculator.moc"
