#include "common/shake_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

// Counts the moves the window hears of while the shake runs.
class MoveCounter final : public QWidget
{
public:
    int moves = 0;
    int paints = 0;

protected:
    void moveEvent(QMoveEvent* event) override
    {
        ++moves;
        QWidget::moveEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QWidget::paintEvent(event);
    }
};

// The positions one shake of `rounds` rounds puts a window at, starting from `start`.
QList<QPoint> expectedPositions(const QPoint& start, int rounds)
{
    QList<QPoint> positions;
    for (int round = 0; round < std::abs(rounds); ++round) {
        QPoint p = start;
        positions.append(p);
        for (const QPoint& move : shake_moves()) {
            p += move;
            positions.append(p);
        }
    }
    positions.append(start);
    return positions;
}

// A short WAV file: 0.05 s of silence, 8 kHz, 8 bit, mono.
QByteArray silentWave()
{
    const quint32 samples = 400;
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&wav](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    u32(36 + samples);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    wav.append("data");
    u32(samples);
    wav.append(QByteArray(samples, char(0x80)));
    return wav;
}

} // namespace

class TestShakeWindow final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;

    QString soundFile() const { return m_folder.filePath(QStringLiteral("media/user_online.velmora")); }

    void putSound(const QByteArray& content)
    {
        QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("media")));
        QFile f(soundFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

private slots:
    void init()
    {
        QVERIFY(m_folder.isValid());
        QFile::remove(soundFile());
    }

    void movesOfARound()
    {
        const QList<QPoint> moves = shake_moves();
        QCOMPARE(moves.size(), 9);
        QPoint sum;
        for (const QPoint& m : moves)
            sum += m;
        // A round ends five pixels below where it began; the next round starts from the start again.
        QCOMPARE(sum, QPoint(0, 5));
        QCOMPARE(moves.at(1), QPoint(-7, -7));
    }

    void rounds_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        QTest::newRow("minus two shakes twice") << -2;
        QTest::newRow("three") << 3;
    }

    void rounds()
    {
        QFETCH(int, rounds);
        MoveCounter window;
        window.resize(200, 100);
        window.move(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();

        ShakeTrace trace;
        window.moves = 0;
        window.paints = 0;
        shake_window(&window, rounds, QString(), &trace);

        QCOMPARE(trace.positions, expectedPositions(start, rounds));
        QCOMPARE(trace.pauses, QList<int>(9 * std::abs(rounds), 25));
        QCOMPARE(window.pos(), start);
        QVERIFY(trace.soundFile.isEmpty());
        if (rounds != 0) {
            // The window really moved and was drawn while the shake ran, not only afterwards.
            QVERIFY2(window.moves >= 9 * std::abs(rounds), qPrintable(QString::number(window.moves)));
            QVERIFY(window.paints >= 9 * std::abs(rounds));
        }
    }

    void pausesLetTimersRun()
    {
        QWidget window;
        window.show();
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(5);
        QElapsedTimer clock;
        clock.start();
        shake_window(&window, 1, QString());
        QVERIFY(clock.elapsed() >= 9 * 25 - 10);
        QVERIFY(ticks > 0);
    }

    void sound_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QTest::newRow("a sound") << silentWave() << true;
        QTest::newRow("not a sound") << QByteArray("bu bir ses degil") << true;
        QTest::newRow("missing") << QByteArray() << false;
    }

    // The sound starts and the shake goes on; a missing or broken file changes nothing.
    void sound()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        if (present)
            putSound(content);
        QWidget window;
        window.move(100, 100);
        window.show();
        const QPoint start = window.pos();
        ShakeTrace trace;
        shake_window(&window, 1, shake_sound_file(m_folder.path() + QLatin1Char('/')), &trace);
        QCOMPARE(trace.soundFile, present ? soundFile() : QString());
        QCOMPARE(trace.positions.size(), 11);
        QCOMPARE(window.pos(), start);
        QTest::qWait(100);
    }

    void windowClosedDuringTheShake()
    {
        auto* window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QTimer::singleShot(60, window, &QWidget::close);
        QPointer<QWidget> guard(window);
        ShakeTrace trace;
        shake_window(window, 5, QString(), &trace);
        QVERIFY(!guard);
        QVERIFY(trace.positions.size() < 5 * 10 + 1);
    }

    // Timers that fire while a window shakes may ask for more shakes (the next messages of the
    // same poll): the shaking window is not shaken again, another window waits its turn and
    // shakes once the first one has ended, each window once; all end where they began.
    void callsWhileShaking()
    {
        QWidget window;
        window.resize(200, 100);
        window.move(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();
        MoveCounter second;
        second.move(50, 50);
        second.show();
        MoveCounter third;
        third.move(80, 400);
        third.show();
        QVERIFY(QTest::qWaitForWindowExposed(&third));
        const QPoint secondStart = second.pos();
        const QPoint thirdStart = third.pos();
        second.moves = 0;
        third.moves = 0;
        ShakeTrace nested;
        ShakeTrace nestedSecond;
        int calls = 0;
        int movesOfSecondDuringTheFirst = -1;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (++calls > 3)
                return;
            shake_window(&window, 2, QString(), &nested);
            shake_window(&second, 1, QString(), &nestedSecond);
            shake_window(&third, 1, QString());
            movesOfSecondDuringTheFirst = second.moves;
        });
        timer.start(40);
        ShakeTrace trace;
        shake_window(&window, 1, QString(), &trace);
        timer.stop();
        QVERIFY(calls >= 3);
        QCOMPARE(movesOfSecondDuringTheFirst, 0);
        QCOMPARE(trace.positions, expectedPositions(start, 1));
        QVERIFY(nested.positions.isEmpty());
        QVERIFY(nestedSecond.positions.isEmpty());
        // each of the others shook afterwards, one round
        QVERIFY2(second.moves >= 9 && second.moves <= 10, qPrintable(QString::number(second.moves)));
        QVERIFY2(third.moves >= 9 && third.moves <= 10, qPrintable(QString::number(third.moves)));
        QCOMPARE(window.pos(), start);
        QCOMPARE(second.pos(), secondStart);
        QCOMPARE(third.pos(), thirdStart);
        // once it has ended, the next shake runs
        shake_window(&window, 1, QString(), &nested);
        QCOMPARE(nested.positions, expectedPositions(start, 1));
    }

    // A window that waits its turn and is closed meanwhile is left out.
    void waitingWindowClosed()
    {
        QWidget window;
        window.show();
        auto* waiting = new MoveCounter;
        waiting->setAttribute(Qt::WA_DeleteOnClose);
        waiting->show();
        QPointer<QWidget> guard(waiting);
        QTimer::singleShot(30, waiting, [waiting] {
            shake_window(waiting, 1, QString());
            waiting->close();
        });
        shake_window(&window, 1, QString());
        QVERIFY(!guard);
    }

    void noWindow() { shake_window(nullptr, 2, shake_sound_file(m_folder.path())); }
};

QTEST_MAIN(TestShakeWindow)
#include "test_shake_window.moc"
