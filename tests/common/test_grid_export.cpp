/*
 * Tests the four grid export entry points, each given a view and a Connection. Each one asks for a
 * file name through the save dialog, sets the format's extension and writes the view's visible
 * columns in screen order, with every row as shown. One QTableView built in initTestCase is shared
 * by all tests: a hidden column, a price column moved to the front with a delegate, and the view
 * scrolled to its end. Dialogs are answered through DialogHook and read from its log. The failure
 * tests need the test database and are skipped without one.
 */
#include "common/dialog_hook.h"
#include "common/grid_export.h"
#include "data/connection.h"
#include "session/session_state.h"
#include "test_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

using GridExport = void (*)(QAbstractItemView*, Connection&);

// One export format: its data tag, its function, the filter its save dialog must show and the
// extension of the file written.
struct FormatCase
{
    const char* name;
    GridExport function;
    const char* filter;
    const char* extension; // of the file written
};

// Indexed by the format column of exportsTheWholeGrid_data, whose loop assumes exactly these four
// entries.
const FormatCase kFormats[] {
    { "html", &export_grid_to_html, "HTM Dosyası (*.HTM)", "htm" },
    { "text", &export_grid_to_text, "Metin Dosyası (*.TXT)", "txt" },
    { "excel", &export_grid_to_excel, "Excel Dosyası (*.XLSX)", "xlsx" },
    { "xml", &export_grid_to_xml, "XML Dosyası (*.XML)", "xml" },
};

QStandardItem* item(const QVariant& value)
{
    // Only the display role is set, so the text shown comes from this value and, for the price
    // column, from the delegate.
    auto* it = new QStandardItem;
    it->setData(value, Qt::DisplayRole);
    return it;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Shows a price the way a grid column with a currency does.
class PriceDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        // Two decimals in the given locale plus TL: 1234.5 with the Turkish locale gives 1.234,50
        // TL.
        return locale.toString(value.toDouble(), 'f', 2) + QStringLiteral(" TL");
    }
};

} // namespace

class TestGridExport final : public QObject
{
    Q_OBJECT

private:
    TestDatabase m_db;
    // the test's own link: the coded message of a failed export is read on the one given
    Connection m_connection;
    bool m_haveDatabase = false;
    QTemporaryDir m_dir;
    // Four columns; initTestCase adds two rows.
    QStandardItemModel m_model { 0, 4 };
    QTableView* m_view = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Turkish default locale, so numbers use a comma for decimals and a dot for grouping.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // The coded message of a failed export is looked up on the server.
        m_haveDatabase = m_db.create(QStringLiteral("test_grid_export"), 50);
        if (m_haveDatabase) {
            m_connection.setSettings(m_db.userSettings(QStringLiteral("120.01.001")));
            m_connection.open();
        }

        // Stok Kodu | Gizli (hidden) | Fiyat (moved first on screen) | Ürün Adı
        m_model.setHorizontalHeaderLabels({ QStringLiteral("Stok Kodu"), QStringLiteral("Gizli"),
            QStringLiteral("Fiyat"), QStringLiteral("Ürün Adı") });
        m_model.appendRow({ item(QStringLiteral("AB-100")), item(QStringLiteral("gizli")), item(1234.5),
            item(QStringLiteral("Fren Balatası; <Ön>")) });
        m_model.appendRow({ item(QStringLiteral("ÇĞ-2")), item(QStringLiteral("gizli")), item(7.0),
            item(QStringLiteral("Yağ Filtresi")) });
        m_view = new QTableView;
        m_view->setModel(&m_model);
        // Column 1 is hidden and section 2 is moved to the front, giving the screen order 2, 0, 3.
        m_view->setColumnHidden(1, true);
        m_view->horizontalHeader()->moveSection(2, 0);
        // The delegate's text is what the export is expected to write for the price.
        m_view->setItemDelegateForColumn(2, new PriceDelegate(m_view));
        m_view->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        // A grid scrolled to its last row: the export still writes every row.
        m_view->resize(300, 60);
        m_view->show();
        m_view->scrollToBottom();
    }

    void cleanupTestCase() { delete m_view; }

    void init()
    {
        reset_session_state();
        DialogHook::reset();
        DialogHook::setStrict(true);
    }

    void columnsOfTheView()
    {
        // The screen order without the hidden column; a tree with column 3 hidden gives 0, 1, 2; a
        // null view gives an empty list.
        QCOMPARE(grid_export_columns(m_view), (QList<int> { 2, 0, 3 }));
        QTreeView tree;
        tree.setModel(&m_model);
        tree.setColumnHidden(3, true);
        QCOMPARE(grid_export_columns(&tree), (QList<int> { 0, 1, 2 }));
        QCOMPARE(grid_export_columns(nullptr), QList<int>());
    }

    void exportsTheWholeGrid_data()
    {
        QTest::addColumn<int>("format");
        for (int f = 0; f < 4; ++f)
            QTest::newRow(kFormats[f].name) << f;
    }

    // The save dialog with the format's filter; the file gets the format's extension; the
    // hidden column is left out, the columns in their screen order, texts as shown.
    void exportsTheWholeGrid()
    {
        QFETCH(int, format);
        const FormatCase& c = kFormats[format];
        // Chosen without an extension, e.g. liste_text, and written as liste_text.txt.
        const QString chosen = m_dir.filePath(QStringLiteral("liste_%1").arg(QString::fromLatin1(c.name)));
        const QString written = chosen + QLatin1Char('.') + QString::fromLatin1(c.extension);
        DialogHook::queueFileName(chosen);
        c.function(m_view, m_connection);

        QCOMPARE(DialogHook::log().size(), 1);
        const DialogRecord& dialog = DialogHook::log().constFirst();
        QCOMPARE(dialog.kind, QStringLiteral("SaveDialog1"));
        QCOMPARE(dialog.title, QStringLiteral("Velmora Yazılım Sistemleri"));
        QCOMPARE(dialog.text, QString::fromUtf8(c.filter));
        QVERIFY2(QFile::exists(written), qPrintable(written));

        const QByteArray bytes = readAll(written);
        // Text is compared byte for byte: price, code and name in screen order, a semicolon
        // between fields, CR LF after every line including the last, in the single-byte Turkish
        // code page.
        if (QByteArray(c.name) == "text") {
            QCOMPARE(bytes,
                QByteArray("1.234,50 TL;AB-100;Fren Balatas\xFD; <\xD6n>\r\n"
                           "7,00 TL;\xC7\xD0-2;Ya\xF0 Filtresi\r\n"));
        } else if (QByteArray(c.name) == "excel") {
            // An xlsx file is a zip archive, and every zip archive begins with PK.
            QVERIFY(bytes.startsWith("PK"));
        } else {
            const QString text = QString::fromUtf8(bytes);
            // Case-insensitive, so neither the caption Gizli nor the values gizli of the hidden
            // column appear.
            QVERIFY(!text.contains(QStringLiteral("gizli"), Qt::CaseInsensitive));
            QVERIFY(text.contains(QStringLiteral("Yağ Filtresi")));
            // The price column, moved first on screen, comes before the code.
            QVERIFY(text.indexOf(QStringLiteral("1.234,50 TL")) < text.indexOf(QStringLiteral("AB-100")));
            // Markup characters in a name are written as entities.
            QVERIFY(text.indexOf(QStringLiteral("AB-100"))
                < text.indexOf(QStringLiteral("Fren Balatası; &lt;Ön&gt;")));
        }
    }

    void chosenExtensionIsReplaced()
    {
        // The chosen upper-case TXT is replaced by the format's lower-case extension, and no file
        // keeps the chosen one.
        DialogHook::queueFileName(m_dir.filePath(QStringLiteral("BUYUK.TXT")));
        export_grid_to_text(m_view, m_connection);
        QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("BUYUK.txt"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("BUYUK.TXT"))));
    }

    void cancelledDialogWritesNothing()
    {
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        DialogHook::queueAnswer(DialogAnswer::Cancel);
        export_grid_to_html(m_view, m_connection);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QCOMPARE(DialogHook::log().size(), 1);
        QCOMPARE(DialogHook::log().constFirst().kind, QStringLiteral("SaveDialog1"));
        // The Cancel answer was consumed by the save dialog.
        QCOMPARE(DialogHook::pendingAnswers(), 0);
    }

    void groupRowsOfATreeAreExpanded()
    {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({ QStringLiteral("Grup"), QStringLiteral("Adet") });
        QStandardItem* group = item(QStringLiteral("FREN"));
        model.appendRow({ group, item(2) });
        group->appendRow({ item(QStringLiteral("Balata")), item(1) });
        group->appendRow({ item(QStringLiteral("Disk")), item(1) });
        model.appendRow({ item(QStringLiteral("YAĞ")), item(0) });
        QTreeView tree;
        tree.setModel(&model);
        // Collapsed on screen, yet each child row is still written right after its group row.
        tree.collapseAll();
        DialogHook::queueFileName(m_dir.filePath(QStringLiteral("agac")));
        export_grid_to_text(&tree, m_connection);
        QCOMPARE(readAll(m_dir.filePath(QStringLiteral("agac.txt"))),
            QByteArray("FREN;2\r\nBalata;1\r\nDisk;1\r\nYA\xD0;0\r\n"));
    }

    // The same four format rows.
    void failureShowsK005_data() { exportsTheWholeGrid_data(); }

    void failureShowsK005()
    {
        if (!m_haveDatabase)
            QSKIP("no test database server (run through scripts/test)");
        QFETCH(int, format);
        // The folder yok does not exist, so the file cannot be created.
        DialogHook::queueFileName(m_dir.filePath(QStringLiteral("yok/liste")));
        // Answers the message box that the failure brings up.
        DialogHook::queueAnswer(DialogAnswer::Ok);
        kFormats[format].function(m_view, m_connection);

        // Two dialogs: the save dialog and then the message.
        QCOMPARE(DialogHook::log().size(), 2);
        const DialogRecord& message = DialogHook::log().at(1);
        QCOMPARE(message.kind, QStringLiteral("Tmesaj_var"));
        QVERIFY2(message.text.contains(QStringLiteral(
                     "Dosya Oluşturulamadı. Dosya Başka Bir Program Tarafından Kullanılıyor Olabilir !")),
            qPrintable(message.text));
        QCOMPARE(DialogHook::pendingAnswers(), 0);
    }

    // A file that cannot be replaced (here: a folder of that name) is the same failure.
    void folderInTheWayShowsK005()
    {
        if (!m_haveDatabase)
            QSKIP("no test database server (run through scripts/test)");
        // A folder named like the target file, so the file cannot be written.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("klasor.xlsx")));
        DialogHook::queueFileName(m_dir.filePath(QStringLiteral("klasor.xlsx")));
        DialogHook::queueAnswer(DialogAnswer::Ok);
        export_grid_to_excel(m_view, m_connection);
        QCOMPARE(DialogHook::log().size(), 2);
        QCOMPARE(DialogHook::log().at(1).kind, QStringLiteral("Tmesaj_var"));
    }
};

// QTEST_MAIN makes a QApplication, which the table and tree views need.
QTEST_MAIN(TestGridExport)
#include "test_grid_export.moc"
