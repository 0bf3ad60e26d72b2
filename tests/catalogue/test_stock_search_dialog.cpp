/*
 * Tests the stock search dialog in two ways: built directly, or opened through the static
 * choose_stock_code. When it is opened that way, a DialogHook::driveNext callback runs inside the
 * open dialog, types, searches and confirms, and stores what it saw in captured locals. Those
 * locals are checked after choose_stock_code returns. Row counts are checked against count(),
 * which asks the reference table over the fixture's admin link. init and cleanup reset the hook
 * around every case, so a queued answer or a driver cannot reach the next case.
 */
#include "catalogue/tstok_arama.h"
#include "common/dialog_hook.h"
#include "detail_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// The stock search dialog against the reference database: F2 searches (F1 does not), the whole
// typed text is one pattern, the key filter, and the ways to confirm and to leave.
class TestStockSearchDialog final : public QObject
{
    Q_OBJECT

private:
    DetailFixture m_fx;

    // Appends the caller's text unchanged after "where", so callers write the condition in SQL,
    // with single-quoted patterns.
    int count(const QString& where)
    {
        return m_fx.adminSql(QStringLiteral("select count(*) from tb_kart_memory_stok where ") + where)
            .toInt();
    }

    // Each character is sent as its own key event carrying only text, so it passes through the
    // dialog's key filter as typing would; setText would go around that filter.
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    static Tstok_arama* dialogOf(QDialog* d)
    {
        // Q_ASSERT only checks in debug builds.
        auto* dialog = qobject_cast<Tstok_arama*>(d);
        Q_ASSERT(dialog);
        return dialog;
    }

private slots:
    void initTestCase()
    {
        if (!m_fx.create(QStringLiteral("test_stock_search_dialog")))
            QSKIP("no test database server (run through scripts/test)");
    }

    void init()
    {
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void cleanup() { DialogHook::reset(); }

    void form()
    {
        auto* d = new Tstok_arama(MyConnection1());
        QCOMPARE(d->objectName(), QStringLiteral("Tstok_arama"));
        QCOMPARE(d->windowTitle(), QStringLiteral("Stok Arama"));
        QCOMPARE(d->size(), QSize(644, 535));
        // The labels do not match the keys: "F1 Ara" is bound to F2, and "F2 Onayla" has no
        // shortcut at all.
        QCOMPARE(d->a_sorgula()->text(), QStringLiteral("F1 Ara"));
        QCOMPARE(d->a_sorgula()->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(d->a_onayla()->text(), QStringLiteral("F2 Onayla"));
        QVERIFY(d->a_onayla()->shortcut().isEmpty());
        QCOMPARE(d->esc()->shortcut(), QKeySequence(Qt::Key_Escape));
        QCOMPARE(d->stok_kodu()->maxLength(), 30);
        QCOMPARE(d->urun_adi()->maxLength(), 255);
        QCOMPARE(d->resultGrid()->columnWidth(0), 123);
        QCOMPARE(d->resultGrid()->columnWidth(1), 499);
        // Never shown or closed here, so the close-time delete never happens and the test deletes
        // it itself.
        QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));
        delete d;
    }

    // F1 does nothing; F2 searches the whole name text as one pattern and Enter in the grid
    // confirms the focused row.
    void searchByNameAndConfirm()
    {
        QString statement;
        int rows = -1;
        QString expectedCode;
        DialogHook::driveNext([&](QDialog* d) {
            Tstok_arama* s = dialogOf(d);
            s->urun_adi()->setFocus();
            type(s->urun_adi(), QStringLiteral("12V 55W"));
            // F1 is sent to the dialog and must leave both the statement and the grid empty.
            QTest::keyClick(s, Qt::Key_F1);
            QVERIFY(s->lastStatement().isEmpty());
            QCOMPARE(s->resultRowCount(), 0);
            QTest::keyClick(s->urun_adi(), Qt::Key_F2);
            statement = s->lastStatement();
            rows = s->resultRowCount();
            s->resultGrid()->setFocus();
            s->resultGrid()->setCurrentIndex(s->resultGrid()->model()->index(1, 0));
            expectedCode = s->resultGrid()->model()->index(1, 0).data().toString();
            QTest::keyClick(s->resultGrid(), Qt::Key_Return);
        });
        const QString chosen = Tstok_arama::choose_stock_code(MyConnection1());
        // The whole "12V 55W" becomes one double-quoted pattern with "%" on both sides, not one
        // condition per word.
        QCOMPARE(statement,
            QStringLiteral("select artis,stok_kodu,urun_adi from tb_kart_memory_stok where "
                           "(urun_adi like \"%12V 55W%\")"));
        QCOMPARE(rows, count(QStringLiteral("urun_adi like '%12V 55W%'")));
        QVERIFY(rows >= 2);
        // the words are not matched apart: in the other order nothing is found
        QCOMPARE(count(QStringLiteral("urun_adi like '%55W 12V%'")), 0);
        QVERIFY(count(QStringLiteral("urun_adi like '%55W%' and urun_adi like '%12V%'")) > 0);
        QCOMPARE(chosen, expectedCode);
        // choose_stock_code logs the dialog under its class name.
        QCOMPARE(DialogHook::log().last().kind, QStringLiteral("Tstok_arama"));
    }

    void searchOtherOrderFindsNothing()
    {
        int rows = -1;
        DialogHook::driveNext([&](QDialog* d) {
            Tstok_arama* s = dialogOf(d);
            type(s->urun_adi(), QStringLiteral("55W 12V"));
            s->a_sorgula()->trigger();
            rows = s->resultRowCount();
            // nothing to confirm: the dialog stays
            s->a_onayla()->trigger();
            QVERIFY(s->isVisible());
            QTest::keyClick(s, Qt::Key_Escape);
        });
        QCOMPARE(Tstok_arama::choose_stock_code(MyConnection1()), QString());
        QCOMPARE(rows, 0);
    }

    // Enter in the criteria searches and moves to the result grid; code and name together;
    // a double click confirms.
    void enterSearchesCodeAndName()
    {
        // The first code by "artis" order; its first six characters are the prefix typed below.
        const QString code = m_fx.adminSql(
            QStringLiteral("select stok_kodu from tb_kart_memory_stok order by artis limit 1"));
        const QString prefix = code.left(6); // "BRM-01"
        QString statement;
        int rows = -1;
        bool gridFocused = false;
        QString confirmed;
        DialogHook::driveNext([&](QDialog* d) {
            Tstok_arama* s = dialogOf(d);
            s->stok_kodu()->setFocus();
            // Typed in lower case; the next line shows the field holds it upper-cased.
            type(s->stok_kodu(), prefix.toLower());
            QCOMPARE(s->stok_kodu()->text(), prefix);
            type(s->urun_adi(), QStringLiteral("W"));
            // Return in the code field runs the search on both fields and moves the focus to the
            // grid.
            QTest::keyClick(s->stok_kodu(), Qt::Key_Return);
            statement = s->lastStatement();
            rows = s->resultRowCount();
            gridFocused = s->resultGrid()->hasFocus();
            const QModelIndex first = s->resultGrid()->model()->index(0, 0);
            confirmed = first.data().toString();
            const QRect r = s->resultGrid()->visualRect(first);
            // The single click selects the cell first, then the double click on the same spot
            // confirms it.
            QTest::mouseClick(s->resultGrid()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(s->resultGrid()->viewport(), Qt::LeftButton, {}, r.center());
        });
        const QString chosen = Tstok_arama::choose_stock_code(MyConnection1());
        // Each filled field adds its own parenthesised condition, code first then name, joined
        // with "and".
        QCOMPARE(statement,
            QStringLiteral("select artis,stok_kodu,urun_adi from tb_kart_memory_stok where "
                           "(stok_kodu like \"%%1%\") and (urun_adi like \"%W%\")")
                .arg(prefix));
        QCOMPARE(rows, count(QStringLiteral("stok_kodu like '%%1%' and urun_adi like '%W%'").arg(prefix)));
        QVERIFY(rows > 0);
        QVERIFY(gridFocused);
        QCOMPARE(chosen, confirmed);
    }

    // Typed characters: quotes and "%" swallowed, Turkish letters plain, upper case.
    void keyFilter()
    {
        // Built without the hook and shown modeless, so the stockCodeChosen signal can be watched
        // directly.
        auto* d = new Tstok_arama(MyConnection1());
        QSignalSpy chosen(d, &Tstok_arama::stockCodeChosen);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->urun_adi()->setFocus();
        type(d->urun_adi(), QStringLiteral("a\"b%c'şğüöçıİ-x"));
        // Traced: '"', '%' and "'" are dropped. ş, ğ, ü, ö and ç become S, G, U, O and C, and both
        // ı and İ become I. The "-" stays, and every letter is upper-cased, giving "ABCSGUOCII-X".
        QCOMPARE(d->urun_adi()->text(), QStringLiteral("ABCSGUOCII-X"));
        // empty criteria: nothing is searched
        d->urun_adi()->clear();
        // Only spaces in the code field count as empty criteria, so the search is skipped.
        d->stok_kodu()->setText(QStringLiteral("   "));
        d->a_sorgula()->trigger();
        QVERIFY(d->lastStatement().isEmpty());
        // Escape closes the dialog, and WA_DeleteOnClose then deletes it later from the event
        // loop; the guard turns null when that happens.
        QPointer<Tstok_arama> guard(d);
        d->esc()->trigger();
        QTRY_VERIFY(guard.isNull());
        // Leaving with Escape emits no chosen code.
        QCOMPARE(chosen.count(), 0);
    }

    // A "F2 Onayla" click takes the focused row; a queued answer stands for the user.
    void confirmButtonAndQueuedAnswer()
    {
        QString expected;
        DialogHook::driveNext([&](QDialog* d) {
            Tstok_arama* s = dialogOf(d);
            s->stok_kodu()->setText(QStringLiteral("BRM-01"));
            s->a_sorgula()->trigger();
            expected = s->resultGrid()->model()->index(0, 0).data().toString();
            s->a_onayla()->trigger();
        });
        QCOMPARE(Tstok_arama::choose_stock_code(MyConnection1()), expected);
        QVERIFY(!expected.isEmpty());

        // With an answer queued, no one drives the dialog: Ok with a text returns that text with
        // no search, and Close returns an empty string.
        DialogHook::queueAnswer(DialogAnswer::Ok, QStringLiteral("ABC-123"));
        QCOMPARE(Tstok_arama::choose_stock_code(MyConnection1()), QStringLiteral("ABC-123"));
        DialogHook::queueAnswer(DialogAnswer::Close);
        QCOMPARE(Tstok_arama::choose_stock_code(MyConnection1()), QString());
    }
};

QTEST_MAIN(TestStockSearchDialog)
#include "test_stock_search_dialog.moc"
