#include "common/tbekle.h"

#include <QDialog>
#include <QPointer>
#include <QTest>

// The wait frame `bekle1` is drawn where the user looks: over the modal dialog in front of its
// window while there is one, over its window otherwise, and it survives the dialog.
class TestWaitFrame final : public QObject
{
    Q_OBJECT

private slots:
    void shownOverTheDialogInFront_data()
    {
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("no dialog") << false;
        QTest::newRow("modal dialog in front") << true;
    }
    void shownOverTheDialogInFront()
    {
        QFETCH(bool, dialogOpen);
        QWidget window;
        window.resize(1000, 700);
        auto* frame = new Tbekle(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<QDialog> dialog = new QDialog(&window);
        dialog->resize(500, 300);
        if (dialogOpen) {
            dialog->open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
        }
        QWidget* expected = dialogOpen ? static_cast<QWidget*>(dialog) : &window;
        QCOMPARE(Tbekle::hostFor(&window), expected);

        frame->showNow();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->parentWidget(), expected);
        QCOMPARE(frame->geometry().center(), expected->rect().center());
        QCOMPARE(frame->window(), expected->window());

        frame->hideNow();
        QVERIFY(!frame->isVisible());
        QCOMPARE(frame->parentWidget(), &window);
        // the dialog goes; the frame stays the window's
        QPointer<Tbekle> alive(frame);
        delete dialog;
        QVERIFY(alive);
        frame->showNow();
        QCOMPARE(frame->parentWidget(), &window);
    }
};

QTEST_MAIN(TestWaitFrame)
#include "test_wait_frame.moc"
