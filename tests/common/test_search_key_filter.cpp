/*
 * Checks SearchKeyFilter by sending key presses to a line edit or a table view inside a plain
 * widget, then comparing the actions that ran and the field's text. The field gets the filter
 * through installEventFilter and the grid through watchGrid. The actions record search, choose and
 * the field's own Down key, and typed characters go through filter_typed_character. A second case
 * installs a failure sink and makes the search throw, checking that the error's message reaches
 * the sink instead of escaping the key handling.
 */
#include "common/failure_funnel.h"
#include "common/search_key_filter.h"
#include "data/failure.h"
#include "data/text_utils.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// The keys of the search dialogs (stock search, dealer list, proforma search, the customer's
// bought stock): Enter searches from a field and chooses from the grid, typed characters pass
// the dialog's character filter, and a field's own keys come first.
class TestSearchKeyFilter final : public QObject
{
    Q_OBJECT

private slots:
    // Each row: whether the key goes to the grid, the key and modifiers, the text it carries, the
    // actions expected in order, and what the field holds afterwards.
    void keys_data()
    {
        QTest::addColumn<bool>("inGrid");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("fieldText");

        const QStringList none;
        const QStringList search { QStringLiteral("search") };
        QTest::newRow("Enter in a field searches")
            << false << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QString() << search << QString();
        QTest::newRow("Enter of the keypad in a field searches")
            << false << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString() << search
            << QString();
        // Return with Control is not taken as Enter: no action runs and the field stays empty.
        QTest::newRow("Ctrl+Enter in a field does not search")
            << false << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << QString() << none
            << QString();
        // The same key in the grid chooses instead of searching.
        QTest::newRow("Enter in the grid chooses")
            << true << int(Qt::Key_Return) << Qt::KeyboardModifiers() << QString()
            << QStringList { QStringLiteral("choose") } << QString();
        QTest::newRow("Enter of the keypad in the grid chooses")
            << true << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString()
            << QStringList { QStringLiteral("choose") } << QString();
        // A plain letter runs no action and lands in the field as typed.
        QTest::newRow("a plain letter is typed") << false << int(Qt::Key_A) << Qt::KeyboardModifiers()
                                                 << QStringLiteral("A") << none << QStringLiteral("A");
        // Here and in the next two rows the character is expected to be removed by
        // filter_typed_character, leaving the field empty.
        QTest::newRow("the double quote is dropped")
            << false << int(Qt::Key_QuoteDbl) << Qt::KeyboardModifiers() << QStringLiteral("\"") << none
            << QString();
        QTest::newRow("the percent sign is dropped")
            << false << int(Qt::Key_Percent) << Qt::KeyboardModifiers() << QStringLiteral("%") << none
            << QString();
        QTest::newRow("the apostrophe is dropped")
            << false << int(Qt::Key_Apostrophe) << Qt::KeyboardModifiers() << QStringLiteral("'") << none
            << QString();
        QTest::newRow("a Turkish letter is typed plain")
            << false << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << QStringLiteral("ş") << none
            << QStringLiteral("S");
        QTest::newRow("the dotless i is typed plain")
            << false << int(Qt::Key_unknown) << Qt::KeyboardModifiers() << QStringLiteral("ı") << none
            << QStringLiteral("I");
        // fieldKey sees Down first and returns true, so the filter stops there with only "down"
        // recorded.
        QTest::newRow("the field's own key comes first")
            << false << int(Qt::Key_Down) << Qt::KeyboardModifiers() << QString()
            << QStringList { QStringLiteral("down") } << QString();
        // fieldKey belongs to the field: Down in the grid runs no action and reaches the table
        // view, which moves its current row, checked at the end of keys().
        QTest::newRow("a key the grid does not take is the grid's")
            << true << int(Qt::Key_Down) << Qt::KeyboardModifiers() << QString() << none << QString();
    }
    void keys()
    {
        QFETCH(bool, inGrid);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QStringList, actions);
        QFETCH(QString, fieldText);

        QWidget dialog;
        QStringList done;
        // search and choose record their names; fieldKey claims only Down and returns false for
        // any other key, so the filter goes on with it.
        SearchKeyFilter::Actions keyActions;
        keyActions.search = [&done] { done << QStringLiteral("search"); };
        keyActions.choose = [&done] { done << QStringLiteral("choose"); };
        keyActions.character = &filter_typed_character;
        keyActions.fieldKey = [&done](QLineEdit*, QKeyEvent* event) {
            if (event->key() != Qt::Key_Down)
                return false;
            done << QStringLiteral("down");
            return true;
        };
        // Parented to the dialog, so the filter, field and grid are deleted with it.
        auto* keys = new SearchKeyFilter(std::move(keyActions), &dialog);
        auto* field = new QLineEdit(&dialog);
        field->installEventFilter(keys);
        auto* grid = new QTableView(&dialog);
        // Three rows with the first current, so Down has a row to move to and Enter a current row
        // to choose.
        QStandardItemModel model(3, 1);
        grid->setModel(&model);
        grid->setCurrentIndex(model.index(0, 0));
        // The grid is registered through watchGrid, unlike the field's installEventFilter.
        keys->watchGrid(grid);

        // The cast gives the conditional's two pointer types a common type.
        QWidget* target = inGrid ? static_cast<QWidget*>(grid) : field;
        // sendKeyEvent takes the text apart from the key code, which the Key_unknown rows rely on.
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key(key), text, modifiers);
        QCOMPARE(done, actions);
        QCOMPARE(field->text(), fieldText);
        if (inGrid && key == Qt::Key_Down) // the grid moved on by itself
            QCOMPARE(grid->currentIndex().row(), 1);
    }

    // A failure of the search reaches the failure funnel and not the event loop.
    void failureGoesToTheFunnel()
    {
        QStringList reported;
        // The sink gets two texts; only the second, the message, is kept.
        set_failure_sink([&reported](const QString&, const QString& message) { reported << message; });
        QWidget dialog;
        SearchKeyFilter::Actions keyActions;
        // The search throws a DatabaseError; only its message is expected at the sink.
        keyActions.search = [] { throw DatabaseError(1146, QStringLiteral("Table 'stok' doesn't exist")); };
        auto* keys = new SearchKeyFilter(std::move(keyActions), &dialog);
        auto* field = new QLineEdit(&dialog);
        field->installEventFilter(keys);
        QTest::keyClick(field, Qt::Key_Return);
        // Cleared before comparing, since a failing QCOMPARE returns early and would leave this
        // lambda, which captures a local list, installed.
        set_failure_sink({});
        QCOMPARE(reported, QStringList { QStringLiteral("Table 'stok' doesn't exist") });
    }
};

QTEST_MAIN(TestSearchKeyFilter)
#include "test_search_key_filter.moc"
