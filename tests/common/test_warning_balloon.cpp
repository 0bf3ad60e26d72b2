/*
 * Drives hint_missing_field against a small window with two line edits and checks the warning
 * balloon it raises: heading, text, close button, place beside the field, five-second lifetime,
 * and that a new hint replaces the open one. The window is built once in initTestCase and shared
 * by all tests, with focus on the password field so a test can check that the balloon leaves focus
 * where it was. init clears the DialogHook log and deletes any balloon left by the previous test,
 * so WarningBalloon::current and the log start empty each time.
 */
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/warning_balloon.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// The warning balloon at an empty field.
class TestWarningBalloon final : public QObject
{
    Q_OBJECT

private:
    QWidget* m_window = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_password = nullptr;

private slots:
    void initTestCase()
    {
        m_window = new QWidget;
        m_window->setGeometry(100, 100, 300, 120);
        auto* layout = new QVBoxLayout(m_window);
        m_code = new QLineEdit(m_window);
        m_password = new QLineEdit(m_window);
        layout->addWidget(m_code);
        layout->addWidget(m_password);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // Focus goes to the second field so that a balloon shown for the first can be checked not
        // to take it.
        m_password->setFocus();
    }

    void cleanupTestCase() { delete m_window; }

    void init()
    {
        DialogHook::reset();
        if (WarningBalloon* b = WarningBalloon::current())
            delete b;
    }

    void showsHeadingTextAndReturnsAtOnce()
    {
        QElapsedTimer clock;
        clock.start();
        hint_missing_field(m_code, QStringLiteral("Bayi Kodunu Giriniz !"));
        // hint_missing_field must not block the way a modal dialog would; one second is a generous
        // bound.
        QVERIFY(clock.elapsed() < 1000);

        WarningBalloon* balloon = WarningBalloon::current();
        QVERIFY(balloon);
        QCOMPARE(balloon->objectName(), QStringLiteral("JvBalloonHint1"));
        QVERIFY(balloon->isVisible());
        QVERIFY(balloon->isWindow());
        QCOMPARE(balloon->heading(), QStringLiteral("Eksik Bilgi"));
        QCOMPARE(balloon->text(), QStringLiteral("Bayi Kodunu Giriniz !"));
        QCOMPARE(balloon->control(), m_code);
        QVERIFY(balloon->findChild<QToolButton*>(QStringLiteral("close")));
        // The balloon's lifetime counts down from five seconds, so just after showing it a little
        // under 5000 ms remain.
        QVERIFY(balloon->remainingMilliseconds() > 4000 && balloon->remainingMilliseconds() <= 5000);
        // the same balloon can be found from the field's window
        QCOMPARE(m_window->findChild<WarningBalloon*>(QStringLiteral("JvBalloonHint1")), balloon);

        // to the right of and below the field
        const QRect field(m_code->mapToGlobal(QPoint(0, 0)), m_code->size());
        // Comparing against the field's centre in global coordinates lets the balloon overlap the
        // field's edge while still requiring it to sit right of and below it.
        QVERIFY2(balloon->geometry().left() > field.center().x(), "not to the right of the field");
        QVERIFY2(balloon->geometry().top() > field.center().y(), "not below the field");

        // the focus stays where it was
        QCOMPARE(QApplication::focusWidget(), m_password);

        // The balloon appears in DialogHook's log as exactly one entry, with its object name as
        // kind and its heading as title.
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().kind, QStringLiteral("JvBalloonHint1"));
        QCOMPARE(DialogHook::log().constFirst().title, QStringLiteral("Eksik Bilgi"));
        QCOMPARE(DialogHook::log().constFirst().text, QStringLiteral("Bayi Kodunu Giriniz !"));
    }

    void textIsNotMarkup()
    {
        hint_missing_field(m_code, QStringLiteral("<b>Miktar</b> & Fiyat"));
        QCOMPARE(WarningBalloon::current()->findChild<QLabel*>(QStringLiteral("text"))->textFormat(),
            Qt::PlainText);
    }

    void aNewBalloonReplacesTheOpenOne()
    {
        hint_missing_field(m_code, QStringLiteral("birinci"));
        QPointer<WarningBalloon> first = WarningBalloon::current();
        hint_missing_field(m_password, QStringLiteral("ikinci"));
        // The old balloon may be removed later through the event loop, so this waits for the guard
        // to clear instead of checking at once.
        QTRY_VERIFY(!first);
        QCOMPARE(WarningBalloon::current()->text(), QStringLiteral("ikinci"));
        // Only one balloon is left as a child of the window after the replacement.
        QCOMPARE(m_window->findChildren<WarningBalloon*>().size(), 1);
    }

    void closeButtonCloses()
    {
        hint_missing_field(m_code, QStringLiteral("x"));
        QPointer<WarningBalloon> balloon = WarningBalloon::current();
        QTest::mouseClick(balloon->findChild<QToolButton*>(QStringLiteral("close")), Qt::LeftButton);
        QTRY_VERIFY(!balloon);
    }

    void goesAwayAfterFiveSeconds()
    {
        QElapsedTimer clock;
        clock.start();
        hint_missing_field(m_code, QStringLiteral("Şifrenizi Giriniz !"));
        QPointer<WarningBalloon> balloon = WarningBalloon::current();
        // Half a second before the five-second end the balloon must still be up; after that it
        // gets up to two more seconds to go.
        QTest::qWait(4500);
        QVERIFY2(balloon && balloon->isVisible(), "gone before its time");
        QTRY_VERIFY_WITH_TIMEOUT(!balloon, 2000);
        QVERIFY(clock.elapsed() >= 5000);
    }
};

QTEST_MAIN(TestWarningBalloon)
#include "test_warning_balloon.moc"
