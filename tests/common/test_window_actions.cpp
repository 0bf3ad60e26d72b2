/*
 * Checks the frames that add_dialog_ribbon_frame and add_action_ribbon build on a dialog from
 * actions made by add_window_action. Each frame is a margin-free vertical layout holding, top to
 * bottom, an optional quick-access toolbar with one exit action and then a ribbon with a single
 * page of large buttons. The frame test covers both builders through one data table whose rows
 * differ only in the quick-access bar and the layout spacing. A second test checks that an
 * exception thrown by the exit callback is handed to the failure sink.
 */
#include "common/failure_funnel.h"
#include "common/ribbon_bar.h"
#include "common/window_actions.h"
#include "data/failure.h"

#include <QAction>
#include <QDialog>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The actions the ribbon's large buttons show, left to right.
QList<QAction*> buttonActions(const RibbonBar* ribbon)
{
    QList<QAction*> out;
    // Only page 0 is read, because the tests build ribbons with a single page; items that are not
    // tool buttons are skipped so the result lines up with the actions passed in.
    const QLayout* row = ribbon->widget(0)->layout();
    for (int i = 0; i < row->count(); ++i)
        if (const auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget()))
            out << button->defaultAction();
    return out;
}

} // namespace

// The frames the dialogs build around their actions: the layout, the quick-access exit and the
// ribbon page of large buttons, in that order from the top.
class TestWindowActions final : public QObject
{
    Q_OBJECT

private slots:
    void frame_data()
    {
        QTest::addColumn<bool>("quickExit");
        QTest::addColumn<int>("spacing");
        QTest::newRow("dialog ribbon frame") << true << 2;
        QTest::newRow("action ribbon") << false << 4;
    }

    void frame()
    {
        QFETCH(bool, quickExit);
        QFETCH(int, spacing);
        QDialog dialog;
        QAction* first = add_window_action(&dialog, QStringLiteral("listele"), QStringLiteral("F1 Listele"),
            QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F1));
        QAction* second = add_window_action(&dialog, QStringLiteral("esc"), QStringLiteral("Esc Çıkış"),
            QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
        int exits = 0;
        // add_dialog_ribbon_frame returns a struct whose layout is taken here, while
        // add_action_ribbon returns the layout itself; the exit callback only counts its calls.
        QVBoxLayout* layout = quickExit
            ? add_dialog_ribbon_frame(&dialog, { first, second }, [&exits] { ++exits; }).layout
            : add_action_ribbon(&dialog, { first, second });

        QCOMPARE(dialog.layout(), layout);
        QCOMPARE(layout->contentsMargins(), QMargins());
        QCOMPARE(layout->spacing(), spacing);
        QCOMPARE(layout->count(), quickExit ? 2 : 1);
        // The ribbon is the last item either way: item 1 when the quick-access bar is above it,
        // item 0 when it is not.
        const auto* ribbon = qobject_cast<RibbonBar*>(layout->itemAt(layout->count() - 1)->widget());
        QVERIFY(ribbon);
        QCOMPARE(ribbon->count(), 1);
        QCOMPARE(ribbon->tabText(0), QStringLiteral("İşlemler"));
        QCOMPARE(buttonActions(ribbon), QList<QAction*>({ first, second }));

        const auto* quick = qobject_cast<QToolBar*>(layout->itemAt(0)->widget());
        QCOMPARE(quick != nullptr, quickExit);
        if (!quickExit)
            return;
        QCOMPARE(quick->objectName(), QStringLiteral("quick_access"));
        QCOMPARE(quick->actions().size(), 1);
        QAction* exit = quick->actions().constFirst();
        QCOMPARE(exit->objectName(), QStringLiteral("dxBarButton1"));
        QCOMPARE(exit->text(), QStringLiteral("Esc Çıkış"));
        // Triggering the exit action must run the callback exactly once.
        exit->trigger();
        QCOMPARE(exits, 1);
    }

    // A failure of the dialog's exit reaches the failure funnel and not Qt's signal dispatch.
    void exitFailureGoesToTheFunnel()
    {
        QStringList reported;
        // The sink keeps only the message. It is reset right after the trigger so that nothing
        // later reports into this local list after it is gone.
        set_failure_sink([&reported](const QString&, const QString& message) { reported << message; });
        QDialog dialog;
        const DialogRibbonFrame frame = add_dialog_ribbon_frame(
            &dialog, {}, [] { throw DatabaseError(2013, QStringLiteral("Lost connection")); });
        // The frame has no ribbon actions, so the quick-access bar's single action is the exit.
        qobject_cast<QToolBar*>(frame.layout->itemAt(0)->widget())->actions().constFirst()->trigger();
        set_failure_sink({});
        // Only the DatabaseError's message reaches the sink, which shows the exception was caught
        // inside the action rather than escaping trigger.
        QCOMPARE(reported, QStringList { QStringLiteral("Lost connection") });
        QVERIFY(buttonActions(frame.ribbon).isEmpty());
    }
};

QTEST_MAIN(TestWindowActions)
#include "test_window_actions.moc"
