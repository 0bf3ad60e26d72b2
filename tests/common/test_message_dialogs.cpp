/*
 * Tests the message dialog Tmesaj_var and the yes/no dialog Tdiyalog, both as built directly and
 * as shown through show_message and ask_confirmation. DialogHook decides what happens to each
 * shown dialog. A queued answer is taken first and leaves no modal widget open. Otherwise a driver
 * registered with driveNext receives the open dialog and has to close it so the show call returns.
 * Each call is appended to the hook's log. init resets the hook and the session state before every
 * test, and the helpers find buttons by their text and close a dialog that a key left open.
 */
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/memo.h"
#include "common/ribbon_bar.h"
#include "common/tdiyalog.h"
#include "common/tmesaj_var.h"
#include "session/session_state.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

namespace {

// Collects the text of each tool button that has a default action, in findChildren order. The
// build tests then compare this whole list exactly, including its order.
QStringList buttonTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QToolButton* b : dialog->findChildren<QToolButton*>())
        if (b->defaultAction())
            texts << b->text();
    return texts;
}

// Returns the first tool button whose text matches exactly, or nullptr when none does. Texts such
// as "Space  Evet" contain two spaces and must be passed as written.
QToolButton* buttonFor(const QWidget* dialog, const QString& text)
{
    for (QToolButton* b : dialog->findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Sends the key to the driven dialog and reports whether that closed it; a dialog the key
// left open is closed here, so that a fault fails the test instead of hanging it.
bool keyCloses(QDialog* d, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(d, key, modifiers);
    if (!d->isVisible())
        return true;
    d->reject();
    return false;
}

} // namespace

// The message and yes/no dialogs, answered through the hook and driven by keys.
class TestMessageDialogs final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and data row, so queued answers, drivers and
    // log entries from one test cannot change the log counts checked in the next.
    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
        reset_session_state();
    }

    void messageDialogBuild()
    {
        Tmesaj_var d;
        QCOMPARE(d.objectName(), QStringLiteral("Tmesaj_var"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Mesaj"));
        QCOMPARE(d.size(), QSize(491, 480));
        // Equal minimum and maximum sizes keep the dialog at its fixed 491 by 480 size.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QCOMPARE(d.ribbon()->count(), 1);
        QCOMPARE(d.ribbon()->tabText(0), QStringLiteral("İşlemler"));
        QCOMPARE(buttonTexts(&d), QStringList { QStringLiteral("Enter Tamam") });
        QVERIFY(d.memo()->isReadOnly());
        // A zero cursor width hides the caret in the read-only memo.
        QCOMPARE(d.memo()->cursorWidth(), 0);
        QCOMPARE(d.memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(d.memo()->font().pixelSize(), 13);
        QVERIFY(d.memo()->font().bold());
        QCOMPARE(d.memo()->font().family(), QStringLiteral("Arial"));
        QCOMPARE(d.memo()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    }

    void yesNoDialogBuild()
    {
        Tdiyalog d;
        QCOMPARE(d.objectName(), QStringLiteral("Tdiyalog"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Seçiminiz"));
        QCOMPARE(d.size(), QSize(486, 337));
        QCOMPARE(d.ribbon()->tabText(0), QStringLiteral("İşlemler"));
        QCOMPARE(
            buttonTexts(&d), (QStringList { QStringLiteral("Esc Vazgeç"), QStringLiteral("Space  Evet") }));
        QCOMPARE(d.memo()->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xe1));
    }

    void messageShowsThreeEmptyLinesThenTheText()
    {
        const QString text = QStringLiteral("Sepette Gönderilecek Ürün Yok !\r\nİkinci satır");
        QStringList seen;
        // The driver runs while the dialog is open, and Escape closes it so that show_message can
        // return.
        DialogHook::driveNext([&seen](QDialog* d) {
            seen = static_cast<Tmesaj_var*>(d)->memo()->lines();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        show_message(text);
        // Three empty lines come before the text, and the CR LF in the text splits it, so two text
        // lines become five memo lines.
        QCOMPARE(seen,
            (QStringList { QString(), QString(), QString(), QStringLiteral("Sepette Gönderilecek Ürün Yok !"),
                QStringLiteral("İkinci satır") }));
        QCOMPARE(DialogHook::log().size(), 1);
        const DialogRecord& r = DialogHook::log().constFirst();
        QCOMPARE(r.kind, QStringLiteral("Tmesaj_var"));
        QCOMPARE(r.title, QStringLiteral("Mesaj"));
        // The logged text carries the line break as LF only, although the caller passed CR LF.
        QCOMPARE(r.text, QStringLiteral("Sepette Gönderilecek Ürün Yok !\nİkinci satır"));
        // A dialog closed by a driver logs no answer; only queued answers are recorded.
        QVERIFY(!r.answer);
    }

    void messageClosesOnKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        // Key_Return is the main Enter key and Key_Enter is the keypad one, and both are expected
        // to close the message.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void messageClosesOnKey()
    {
        QFETCH(int, key);
        bool wasVisible = false;
        bool closed = false;
        DialogHook::driveNext([&](QDialog* d) {
            wasVisible = d->isVisible();
            closed = keyCloses(d, Qt::Key(key));
        });
        show_message(QStringLiteral("Tamam"));
        QVERIFY(wasVisible);
        QVERIFY(closed);
        // The one driver was used up by this dialog.
        QCOMPARE(DialogHook::pendingDrivers(), 0);
    }

    void otherKeysLeaveTheMessageOpen()
    {
        bool closed = true;
        // Key A should leave the message open. keyCloses then rejects the dialog itself and
        // returns false.
        DialogHook::driveNext([&](QDialog* d) { closed = keyCloses(d, Qt::Key_A); });
        show_message(QStringLiteral("Tamam"));
        QVERIFY(!closed);
    }

    void messageClosesOnItsButton()
    {
        bool found = false;
        bool closed = false;
        DialogHook::driveNext([&](QDialog* d) {
            QToolButton* b = buttonFor(d, QStringLiteral("Enter Tamam"));
            found = b;
            if (b)
                QTest::mouseClick(b, Qt::LeftButton);
            // The dialog is rejected when the click left it open, so show_message still returns
            // and the test can fail instead of hanging.
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        show_message(QStringLiteral("Tamam"));
        QVERIFY(found);
        QVERIFY(closed);
    }

    void messageWithQueuedAnswerIsNotShown()
    {
        // A queued Ok replaces showing the dialog. It is used up, logged with its answer, and no
        // modal widget is left behind.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        show_message(QStringLiteral("Geçersiz Kullanıcı !"));
        QCOMPARE(DialogHook::pendingAnswers(), 0);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().text, QStringLiteral("Geçersiz Kullanıcı !"));
        QVERIFY(DialogHook::log().constFirst().answer);
        QCOMPARE(DialogHook::log().constFirst().answer->answer, DialogAnswer::Ok);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void confirmationByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Space") << int(Qt::Key_Space) << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
        // Escape is the only key in this table that is expected to answer no.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    }

    void confirmationByKey()
    {
        QFETCH(int, key);
        QFETCH(bool, answer);
        bool closed = false;
        QStringList seen;
        DialogHook::driveNext([&](QDialog* d) {
            seen = static_cast<Tdiyalog*>(d)->memo()->lines();
            closed = keyCloses(d, Qt::Key(key));
        });
        QCOMPARE(ask_confirmation(QStringLiteral("Sipariş Gönderilsinmi ?")), answer);
        QVERIFY(closed);
        QCOMPARE(seen,
            (QStringList { QString(), QString(), QString(), QStringLiteral("Sipariş Gönderilsinmi ?") }));
    }

    void confirmationByButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Evet") << QStringLiteral("Space  Evet") << true;
        QTest::newRow("Vazgeç") << QStringLiteral("Esc Vazgeç") << false;
    }

    void confirmationByButton()
    {
        QFETCH(QString, button);
        QFETCH(bool, answer);
        DialogHook::driveNext([&](QDialog* d) {
            QToolButton* b = buttonFor(d, button);
            if (b)
                QTest::mouseClick(b, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
            // QVERIFY is placed after the reject because a failing QVERIFY returns from the
            // lambda, and by then a missing button has still let the dialog close.
            QVERIFY(b);
        });
        QCOMPARE(ask_confirmation(QStringLiteral("Silinsinmi ?")), answer);
    }

    void confirmationClosedIsNo()
    {
        // Closing the window with close() instead of a button counts as no.
        DialogHook::driveNext([](QDialog* d) { d->close(); });
        QVERIFY(!ask_confirmation(QStringLiteral("Çıkılsınmı ?")));
    }

    void confirmationSwallowsAltF4()
    {
        // Alt+F4 is taken by an action of the window that does nothing
        bool taken = false;
        bool closedByAltF4 = true;
        DialogHook::driveNext([&](QDialog* d) {
            // Looks for a window action that lists Alt+F4 among its shortcuts.
            for (const QAction* a : d->actions())
                taken = taken || a->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_F4));
            // A false result means Alt+F4 left the dialog open and the helper rejected it, which
            // is also why the question is answered no.
            closedByAltF4 = keyCloses(d, Qt::Key_F4, Qt::AltModifier);
        });
        QVERIFY(!ask_confirmation(QStringLiteral("Çıkılsınmı ?")));
        QVERIFY(taken);
        QVERIFY(!closedByAltF4);
    }

    void confirmationQueued_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << int(DialogAnswer::Yes) << true;
        QTest::newRow("No") << int(DialogAnswer::No) << false;
        // A queued Close counts as no, like No does.
        QTest::newRow("Close") << int(DialogAnswer::Close) << false;
    }

    void confirmationQueued()
    {
        QFETCH(int, queued);
        QFETCH(bool, answer);
        // The data table stores the answer as int, so it is cast back to DialogAnswer before
        // queuing.
        DialogHook::queueAnswer(DialogAnswer(queued));
        QCOMPARE(ask_confirmation(QStringLiteral("Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?")),
            answer);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().kind, QStringLiteral("Tdiyalog"));
        QCOMPARE(DialogHook::log().constFirst().title, QStringLiteral("Seçiminiz"));
        QCOMPARE(DialogHook::log().constFirst().text,
            QStringLiteral("Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?"));
    }

    void answersAreTakenInOrder()
    {
        // Answers are taken first in, first out across both dialog kinds: Ok goes to the message,
        // then Yes and No go to the two questions.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::queueAnswer(DialogAnswer::No);
        show_message(QStringLiteral("bir"));
        QVERIFY(ask_confirmation(QStringLiteral("iki")));
        QVERIFY(!ask_confirmation(QStringLiteral("üç")));
        // takeLog hands over the entries and empties the log, as the last check confirms.
        const QList<DialogRecord> log = DialogHook::takeLog();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(0).text, QStringLiteral("bir"));
        QCOMPARE(log.at(1).answer->answer, DialogAnswer::Yes);
        QCOMPARE(log.at(2).text, QStringLiteral("üç"));
        QVERIFY(DialogHook::log().isEmpty());
    }

    void queuedAnswerGoesBeforeDriver()
    {
        // a driver waits for the first dialog that has no queued answer
        int driven = 0;
        DialogHook::queueAnswer(DialogAnswer::Yes);
        DialogHook::driveNext([&](QDialog* d) {
            ++driven;
            QCOMPARE(static_cast<Tmesaj_var*>(d)->shownText(), QStringLiteral("ikinci"));
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // This first dialog takes the queued Yes, so the driver is still waiting and has not run.
        QVERIFY(ask_confirmation(QStringLiteral("birinci")));
        QCOMPARE(driven, 0);
        show_message(QStringLiteral("ikinci"));
        QCOMPARE(driven, 1);
    }

    void driverCanAnswerNestedDialogs()
    {
        // a message shown from inside an open confirmation (as a handler would)
        DialogHook::driveNext([](QDialog* d) {
            auto* evet = static_cast<Tdiyalog*>(d)->evetAction();
            QObject::connect(evet, &QAction::triggered, d, [] { show_message(QStringLiteral("iç mesaj")); });
            // The answer is queued before the key press, so the nested message shown by the
            // triggered handler is answered without a second driver while the outer dialog is
            // still open.
            DialogHook::queueAnswer(DialogAnswer::Ok);
            QTest::keyClick(d, Qt::Key_Space);
        });
        QVERIFY(ask_confirmation(QStringLiteral("dış soru")));
        QCOMPARE(DialogHook::log().size(), 2);
        // The log holds the outer question first, then the nested message.
        QCOMPARE(DialogHook::log().at(1).text, QStringLiteral("iç mesaj"));
    }

    void logIsBounded()
    {
        for (int i = 0; i < 600; ++i)
            DialogHook::record(QStringLiteral("x"), QString(), QString::number(i));
        // Recording 600 entries into a log capped at 500 drops the oldest 100, which leaves texts
        // 100 through 599.
        QCOMPARE(DialogHook::log().size(), 500);
        QCOMPARE(DialogHook::log().constFirst().text, QStringLiteral("100"));
        QCOMPARE(DialogHook::log().constLast().text, QStringLiteral("599"));
    }
};

QTEST_MAIN(TestMessageDialogs)
#include "test_message_dialogs.moc"
