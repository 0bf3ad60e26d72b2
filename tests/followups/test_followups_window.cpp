#include "app/subsystems.h"
#include "app/tfiyat_ogrenme.h"
#include "common/browser_pane.h"
#include "common/dialog_hook.h"
#include "common/login_flow.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "followups/tbilgilendirme.h"
#include "followups/tcari_bilgiler.h"
#include "session/session_state.h"
#include "test_site.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The follow-ups inside the main window after the login of the demo customer 120.01.002 (no
// details row, no messages received): the details form asked at every first show until it is
// saved, and the message timer opening the demo's messages valid now.
class TestFollowupsWindow final : public QObject
{
    Q_OBJECT

private:
    TestSite m_site;

    static QStringList popupCodes()
    {
        QStringList codes;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<Tbilgilendirme*>(w); p && p->isVisible())
                codes << p->kodu;
        }
        codes.sort();
        return codes;
    }

    // One main window shown and closed; returns how many details forms it asked with.
    int openWindow(const std::function<void(QDialog*)>& answer)
    {
        int asked = 0;
        DialogHook::driveNext([&asked, answer](QDialog* d) {
            if (d->objectName() == QLatin1String("Tcari_bilgiler"))
                ++asked;
            answer(d);
        });
        {
            Tfiyat_ogrenme window(MyConnection1(), session_state(), program_window_parts());
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return -1;
            QCoreApplication::processEvents();
        }
        if (DialogHook::pendingDrivers() > 0)
            DialogHook::reset();
        DialogHook::setStrict(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return asked;
    }

private slots:
    void initTestCase()
    {
        BrowserPane::setWebEngineEnabled(false);
        Tbilgilendirme::setShakeRounds(1);
        if (!m_site.create(QStringLiteral("test_followups_window"), 200))
            QSKIP("no test database server (run through scripts/test)");
        QVERIFY(m_site.logInCustomer(QStringLiteral("120.01.002")));
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanupTestCase() { DialogHook::reset(); }

    // Closed without saving: asked again at the next start; saved: never again.
    void detailsAskedUntilSaved()
    {
        QCOMPARE(openWindow([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), 1);
        QCOMPARE(openWindow([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), 1);
        QCOMPARE(openWindow([](QDialog* d) {
            auto* form = qobject_cast<Tcari_bilgiler*>(d);
            const QStringList values = { "Yıldız Oto", "ANKARA", "a@b.c", "0312", "", "", "Ostim", "123",
                "Binek", "Ayşe", "", "" };
            for (int row = 0; row < values.size(); ++row)
                form->detailsGrid()->item(row, 0)->setText(values.at(row));
            DialogHook::queueAnswer(DialogAnswer::Ok); // "Kayıt Tamamlandı !"
            QTest::keyClick(d, Qt::Key_F2);
        }),
            1);
        QCOMPARE(m_site.db().adminSql(QStringLiteral(
                     "select count(*) from tb_kart_cari_bilgiler where cari_kodu='120.01.002'")),
            QStringLiteral("1"));
        QCOMPARE(openWindow([](QDialog* d) { d->close(); }), 0);
    }

    // The timer polls (its period shortened here): the demo's announcement and the offer
    // valid now pop up once; the timer stops with a lost link and runs again after it.
    void timerOpensMessages()
    {
        Tfiyat_ogrenme window(MyConnection1(), session_state(), program_window_parts());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.messageTimer()->isActive());
        QCOMPARE(window.messageTimer()->interval(), 200000);
        window.messageTimer()->setInterval(100);
        window.messageTimer()->start();
        QTRY_COMPARE(
            popupCodes(), (QStringList { QStringLiteral("DUYURU-01"), QStringLiteral("FIRSAT-FREN") }));
        QTest::qWait(400);
        QCOMPARE(popupCodes().size(), 2);
        emit MyConnection1().connectionLost();
        QVERIFY(!window.messageTimer()->isActive());
        emit MyConnection1().afterConnect();
        QVERIFY(window.messageTimer()->isActive());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<Tbilgilendirme*>(w))
                w->close();
        }
    }
};

QTEST_MAIN(TestFollowupsWindow)
#include "test_followups_window.moc"
