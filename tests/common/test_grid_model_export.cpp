/*
 * Tests the model-level writers behind the grid export and their helpers. The writers produce
 * text, HTML, XML and xlsx from any QAbstractItemModel, given the columns to write and a path. The
 * helpers cover the shown text and numeric value of a cell, XML field names, fetching every row of
 * a lazy model and changing a file extension. A shared fixture model is written by each writer and
 * read back: HTML with regular expressions, XML with QXmlStreamReader, and xlsx by pulling its
 * parts out with the unzip program. Write failures must throw a Failure whose class name is
 * ExportError.
 */
#include "common/export_roles.h"
#include "common/grid_model_export.h"
#include "data/failure.h"

#include <QAbstractTableModel>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace {

using Writer = void (*)(const QAbstractItemModel&, const QList<int>&, const QString&, const ExportCellText&);
// Kept in step with kWriterNames; failures_data indexes both by the same number.
const Writer kWriters[] { &export_model_to_html, &export_model_to_text, &export_model_to_xml,
    &export_model_to_excel };
const char* const kWriterNames[] { "html", "text", "xml", "excel" };

// role allows data under a role other than display, such as ExportValueRole.
QStandardItem* item(const QVariant& value, int role = Qt::DisplayRole)
{
    auto* it = new QStandardItem;
    it->setData(value, role);
    return it;
}

// A grid as the windows fill it: Turkish texts, a number shown in the locale's form, a column
// the view hides (column 2), texts with the separator and markup characters, a line break,
// and a group row with one child row.
//   columns: Stok Kodu | Ürün Adı | Gizli | Fiyat | Açıklama
std::unique_ptr<QStandardItemModel> fixtureModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, 5);
    const QStringList captions { QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
        QStringLiteral("Gizli"), QStringLiteral("Fiyat"), QStringLiteral("Açıklama") };
    model->setHorizontalHeaderLabels(captions);

    QStandardItem* price1 = item(1234.5);
    // Right alignment, which the HTML writer is expected to show as align="right" on the cell.
    price1->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model->appendRow({ item(QStringLiteral("AB-100")), item(QStringLiteral("Fren Balatası Ön")),
        item(QStringLiteral("gizli1")), price1, item(QStringLiteral("İç;dış <&> \"tırnak\"")) });

    QStandardItem* group = item(QStringLiteral("ÇĞÖŞÜ"));
    model->appendRow({ group, item(QStringLiteral("ığşçöü")), item(QStringLiteral("gizli2")), item(3),
        item(QStringLiteral("satır1\nsatır2")) });
    // The group's child row, with an empty last cell.
    group->appendRow({ item(QStringLiteral("ALT-1")), item(QStringLiteral("Alt satır")),
        item(QStringLiteral("gizli3")), item(0.25), item(QString()) });

    // Shown formatted, exported as a number through ExportValueRole; a code that is a text.
    QStandardItem* price3 = item(QStringLiteral("12,50 TL"));
    // Shown as 12,50 TL, but exported as the number 12.5.
    price3->setData(12.5, ExportValueRole);
    model->appendRow({ item(QStringLiteral("00123")), item(QStringLiteral("Yağ Filtresi")),
        item(QStringLiteral("gizli4")), price3, item(QStringLiteral("son")) });
    return model;
}

// Column 2, Gizli, is left out.
const QList<int> kShownColumns { 0, 1, 3, 4 };

// What the grid shows for the fixture with the Turkish locale, row by row.
QList<QStringList> expectedRows()
{
    // Rows in export order, each child right after its group, so the third row is ALT-1; 1234.5
    // shows as 1.234,5 with the Turkish locale.
    return {
        { QStringLiteral("AB-100"), QStringLiteral("Fren Balatası Ön"), QStringLiteral("1.234,5"),
            QStringLiteral("İç;dış <&> \"tırnak\"") },
        { QStringLiteral("ÇĞÖŞÜ"), QStringLiteral("ığşçöü"), QStringLiteral("3"),
            QStringLiteral("satır1\nsatır2") },
        { QStringLiteral("ALT-1"), QStringLiteral("Alt satır"), QStringLiteral("0,25"), QString() },
        { QStringLiteral("00123"), QStringLiteral("Yağ Filtresi"), QStringLiteral("12,50 TL"),
            QStringLiteral("son") },
    };
}

const QStringList kShownCaptions { QStringLiteral("Stok Kodu"), QStringLiteral("Ürün Adı"),
    QStringLiteral("Fiyat"), QStringLiteral("Açıklama") };

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The rows of the one table in an HTML document, header row first; cell markup removed and
// entities decoded, <br> as a line break.
QList<QStringList> htmlTableRows(const QString& html)
{
    QList<QStringList> rows;
    // Non-greedy with dot-matches-everything, so each row stops at its own </tr> even across
    // lines.
    static const QRegularExpression rowPattern(
        QStringLiteral("<tr[^>]*>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(
        QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto r = rowPattern.globalMatch(html); r.hasNext();) {
        const QString rowHtml = r.next().captured(1);
        QStringList cells;
        for (auto c = cellPattern.globalMatch(rowHtml); c.hasNext();) {
            QString cell = c.next().captured(1);
            cell.replace(QStringLiteral("<br>"), QStringLiteral("\n"));
            cell.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
            cell.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
            cell.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            // &amp; is decoded last, so an encoded &amp;lt; stays &lt; instead of turning into <.
            cell.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            cells.append(cell);
        }
        rows.append(cells);
    }
    return rows;
}

QByteArray unzipEntry(const QString& archive, const QString& entry)
{
    QProcess unzip;
    // Needs an unzip program on the path; -p writes the entry to standard output.
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), archive, entry });
    // A failure, or no end within 30 seconds, gives an empty array, which the XML readers read as
    // no elements.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

struct SheetCell
{
    // Holds the resolved shared string when isString is set, else the raw text of the v element.
    QString text; // the shared string, or the number as written
    bool isString = false;
    QString style; // the s attribute
};

// The cells of the first worksheet by reference ("A1"), strings resolved.
QMap<QString, SheetCell> readWorkbook(const QString& path)
{
    // Shared strings by index, in the order of their si elements.
    QStringList shared;
    {
        QXmlStreamReader xml(unzipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inItem) {
                // An si may hold several t runs; they are joined into one string.
                current += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
                shared.append(current);
                inItem = false;
            }
        }
    }
    QMap<QString, SheetCell> cells;
    QXmlStreamReader xml(unzipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    SheetCell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            cell = {};
            // t="s" marks a cell whose value is an index into the shared strings.
            cell.isString = xml.attributes().value(QLatin1String("t")) == QLatin1String("s");
            cell.style = xml.attributes().value(QLatin1String("s")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // An index out of range gives an empty text through value().
            cell.text = cell.isString ? shared.value(v.toInt()) : v;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            // Stored at the end tag; a cell with no v element keeps an empty text.
            cells.insert(ref, cell);
        }
    }
    return cells;
}

// A model that hands out its rows a hundred at a time, as a lazily filled result does.
class LazyModel final : public QAbstractTableModel
{
public:
    explicit LazyModel(int total)
        : m_total(total)
    { }
    // Only loaded rows are counted, so a new model reports 0.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_loaded; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("R%1").arg(index.row())) : QVariant();
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && m_loaded < m_total;
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid())
            return;
        // At most 100 rows a call: 250 rows take three fetches of 100, 100 and 50.
        const int more = std::min(100, m_total - m_loaded);
        // The count changes only between beginInsertRows and endInsertRows, so views attached to
        // the model stay consistent.
        beginInsertRows({}, m_loaded, m_loaded + more - 1);
        m_loaded += more;
        endInsertRows();
    }

private:
    int m_total;
    int m_loaded = 0;
};

} // namespace

class TestGridModelExport final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Every locale-dependent text in these tests assumes Turkish number forms.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void displayTextFollowsTheLocale()
    {
        QStandardItemModel model(1, 3);
        model.setData(model.index(0, 0), 1234.5);
        model.setData(model.index(0, 1), 42);
        model.setData(model.index(0, 2), QStringLiteral("metin"));
        // The display text follows the default locale: 1234.5 becomes 1.234,5, while an integer
        // and a text are unchanged.
        QCOMPARE(model_display_text(model.index(0, 0)), QStringLiteral("1.234,5"));
        QCOMPARE(model_display_text(model.index(0, 1)), QStringLiteral("42"));
        QCOMPARE(model_display_text(model.index(0, 2)), QStringLiteral("metin"));
    }

    void exportNumber_data()
    {
        QTest::addColumn<QVariant>("edit");
        QTest::addColumn<QVariant>("exportValue");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        QTest::newRow("double") << QVariant(12.5) << QVariant() << true << 12.5;
        QTest::newRow("integer") << QVariant(7) << QVariant() << true << 7.0;
        QTest::newRow("negative long") << QVariant(qlonglong(-42)) << QVariant() << true << -42.0;
        // A number written as text is not a number.
        QTest::newRow("text") << QVariant(QStringLiteral("12.5")) << QVariant() << false << 0.0;
        // ExportValueRole wins over the edit value, both turning a text into a number and keeping
        // a number a text.
        QTest::newRow("export role wins")
            << QVariant(QStringLiteral("12,50 TL")) << QVariant(12.5) << true << 12.5;
        QTest::newRow("export role keeps a code a text")
            << QVariant(123) << QVariant(QStringLiteral("00123")) << false << 0.0;
        // Infinity and NaN give no number.
        QTest::newRow("infinity") << QVariant(std::numeric_limits<double>::infinity()) << QVariant() << false
                                  << 0.0;
        QTest::newRow("not a number") << QVariant(std::nan("")) << QVariant() << false << 0.0;
        // Sixteen digits give no number; fifteen digits still do.
        QTest::newRow("16 digits") << QVariant(qlonglong(1234567890123456)) << QVariant() << false << 0.0;
        QTest::newRow("15 digits") << QVariant(qlonglong(999999999999999)) << QVariant() << true
                                   << 999999999999999.0;
        // A boolean is not treated as a number.
        QTest::newRow("boolean") << QVariant(true) << QVariant() << false << 0.0;
    }

    void exportNumber()
    {
        QFETCH(QVariant, edit);
        QFETCH(QVariant, exportValue);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), edit, Qt::EditRole);
        if (exportValue.isValid())
            model.setData(model.index(0, 0), exportValue, ExportValueRole);
        // An optional: empty when the value is not a number.
        const auto result = model_export_number(model.index(0, 0));
        QCOMPARE(result.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*result, number);
    }

    // The text file byte for byte: Windows-1254, ";" between fields, CR LF after every line,
    // no header line, the hidden column left out, the child row after its group row.
    void textBytes()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("liste.txt"));
        export_model_to_text(*model, kShownColumns, path);
        // The four rows in the single-byte code page; the line break inside a cell becomes a space
        // and the empty cell an empty last field.
        const QByteArray expected
            = "AB-100;Fren Balatas\xFD \xD6n;1.234,5;\xDD\xE7;d\xFD\xFE <&> \"t\xFDrnak\"\r\n"
              "\xC7\xD0\xD6\xDE\xDC;\xFD\xF0\xFE\xE7\xF6\xFC;3;sat\xFDr1 sat\xFDr2\r\n"
              "ALT-1;Alt sat\xFDr;0,25;\r\n"
              "00123;Ya\xF0 Filtresi;12,50 TL;son\r\n";
        QCOMPARE(readAll(path), expected);
    }

    void textOfAnEmptyModelIsEmpty()
    {
        QStandardItemModel model(0, 3);
        const QString path = m_dir.filePath(QStringLiteral("bos.txt"));
        // An empty model still creates the file, with no bytes at all, because no header line is
        // written.
        export_model_to_text(model, { 0, 1, 2 }, path);
        QVERIFY(QFile::exists(path));
        QCOMPARE(readAll(path), QByteArray());
    }

    void textReplacesAnOlderFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("eski.txt"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(1000, 'x'));
        }
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("yeni"));
        export_model_to_text(model, { 0 }, path);
        // The 1000 bytes are gone: the older file is truncated, not overwritten in place.
        QCOMPARE(readAll(path), QByteArray("yeni\r\n"));
    }

    void html()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("liste.htm"));
        export_model_to_html(*model, kShownColumns, path);
        const QByteArray bytes = readAll(path);
        // The page declares its encoding as UTF-8.
        QVERIFY(bytes.contains("charset=utf-8"));
        const QString html = QString::fromUtf8(bytes);
        QVERIFY(!html.contains(QStringLiteral("Gizli")));
        QVERIFY(!html.contains(QStringLiteral("gizli")));
        // The markup characters in the Açıklama cell are escaped.
        QVERIFY(html.contains(QStringLiteral("&lt;&amp;&gt;")));
        QVERIFY(html.contains(QStringLiteral("<td align=\"right\">1.234,5</td>")));

        QList<QStringList> expected { kShownCaptions };
        expected += expectedRows();
        // The header row and then the data rows match, once entities are decoded and <br> is
        // turned back into a line break.
        QCOMPARE(htmlTableRows(html), expected);
        // A browser reads the same texts.
        QVERIFY(QTextDocumentFragment::fromHtml(html).toPlainText().contains(
            QStringLiteral("İç;dış <&> \"tırnak\"")));
    }

    void xml()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("liste.xml"));
        export_model_to_xml(*model, kShownColumns, path);
        const QByteArray bytes = readAll(path);
        // The declaration begins the file, so no byte order mark comes before it.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

        QXmlStreamReader xml(bytes);
        QCOMPARE(xml.readNext(), QXmlStreamReader::StartDocument);
        QCOMPARE(xml.documentEncoding().toString(), QStringLiteral("UTF-8"));
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("grid"));
        QList<QStringList> rows;
        QStringList names;
        // Each row holds one element per shown column; names is reset for each row, so after the
        // loop it holds the last row's field names.
        while (xml.readNextStartElement()) {
            QCOMPARE(xml.name().toString(), QStringLiteral("row"));
            QStringList cells;
            names.clear();
            while (xml.readNextStartElement()) {
                names.append(xml.name().toString());
                cells.append(xml.readElementText());
            }
            rows.append(cells);
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Field names are the captions with blanks replaced by underscores.
        QCOMPARE(names,
            (QStringList { QStringLiteral("Stok_Kodu"), QStringLiteral("Ürün_Adı"), QStringLiteral("Fiyat"),
                QStringLiteral("Açıklama") }));
        QCOMPARE(rows, expectedRows());
    }

    void xmlLeavesOutControlCharacters()
    {
        QStandardItemModel model(1, 1);
        model.setHorizontalHeaderLabels({ QStringLiteral("Kod\x01") });
        model.setData(model.index(0, 0),
            QStringLiteral("a\x01"
                           "b\x1F"
                           "c\tç"));
        const QString path = m_dir.filePath(QStringLiteral("kontrol.xml"));
        export_model_to_xml(model, { 0 }, path);
        QXmlStreamReader xml(readAll(path));
        // Three steps down: the root, the row, then the field.
        QVERIFY(xml.readNextStartElement());
        QVERIFY(xml.readNextStartElement());
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("Kod"));
        // Control characters other than tab are dropped from the caption and the text alike: Kod
        // plus \x01 becomes Kod.
        QCOMPARE(xml.readElementText(), QStringLiteral("abc\tç"));
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }

    void xmlFieldNames_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("names");
        // Blanks and % become underscores; Turkish letters are kept.
        QTest::newRow("blanks and Turkish letters")
            << QStringList { QStringLiteral("Ürün Adı"), QStringLiteral("İskonto %") }
            << QStringList { QStringLiteral("Ürün_Adı"), QStringLiteral("İskonto__") };
        // A leading digit gets an underscore in front.
        QTest::newRow("digit first") << QStringList { QStringLiteral("1. İskonto") }
                                     << QStringList { QStringLiteral("_1._İskonto") };
        // A name starting with Xml gets an underscore in front.
        QTest::newRow("reserved prefix")
            << QStringList { QStringLiteral("XmlAlan") } << QStringList { QStringLiteral("_XmlAlan") };
        // Each of < > : & becomes an underscore.
        QTest::newRow("markup and colon")
            << QStringList { QStringLiteral("a<b>:c&d") } << QStringList { QStringLiteral("a_b__c_d") };
        // Empty or blank captions become alan plus their position, counting from 1.
        QTest::newRow("empty captions") << QStringList { QString(), QStringLiteral("  ") }
                                        << QStringList { QStringLiteral("alan1"), QStringLiteral("alan2") };
        // Repeats get _2, _3 in order of appearance; the first keeps the caption.
        QTest::newRow("repeated") << QStringList {
            QStringLiteral("Fiyat"), QStringLiteral("Fiyat"), QStringLiteral("Fiyat")
        } << QStringList { QStringLiteral("Fiyat"), QStringLiteral("Fiyat_2"), QStringLiteral("Fiyat_3") };
    }

    void xmlFieldNames()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, names);
        QCOMPARE(xml_field_names(captions), names);
        // Every name is one a parser accepts as an element name.
        QString doc = QStringLiteral("<r>");
        for (const QString& n : names)
            doc += QLatin1Char('<') + n + QStringLiteral("/>");
        doc += QStringLiteral("</r>");
        QXmlStreamReader xml(doc);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(doc + QLatin1Char(' ') + xml.errorString()));
    }

    void excel()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("liste.xlsx"));
        export_model_to_excel(*model, kShownColumns, path);
        QVERIFY(readAll(path).startsWith("PK"));
        const QMap<QString, SheetCell> cells = readWorkbook(path);

        // The header row in bold, the captions of the shown columns only.
        const QStringList refs { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
            QStringLiteral("D") };
        // Row 1 holds the captions as styled shared strings; E1 is absent because only four
        // columns are written.
        for (int c = 0; c < refs.size(); ++c) {
            const SheetCell header = cells.value(refs.at(c) + QStringLiteral("1"));
            QVERIFY(header.isString);
            QCOMPARE(header.text, kShownCaptions.at(c));
            QVERIFY(!header.style.isEmpty());
        }
        QVERIFY(!cells.contains(QStringLiteral("E1")));
        // styles.xml has a bold font, used for the header style.
        QVERIFY(unzipEntry(path, QStringLiteral("xl/styles.xml")).contains("<b/>"));

        // Texts survive, Turkish letters and markup characters included.
        QCOMPARE(cells.value(QStringLiteral("B2")).text, QStringLiteral("Fren Balatası Ön"));
        QCOMPARE(cells.value(QStringLiteral("D2")).text, QStringLiteral("İç;dış <&> \"tırnak\""));
        QCOMPARE(cells.value(QStringLiteral("A3")).text, QStringLiteral("ÇĞÖŞÜ"));
        QCOMPARE(cells.value(QStringLiteral("B3")).text, QStringLiteral("ığşçöü"));
        QCOMPARE(cells.value(QStringLiteral("D3")).text, QStringLiteral("satır1\nsatır2"));
        // Data cells carry no style attribute.
        QVERIFY(cells.value(QStringLiteral("B2")).style.isEmpty());
        // Numbers as numbers: the double, the integer, the child row's value, the raw value
        // behind a formatted text; the code "00123" stays a text.
        for (const auto& [ref, value] : { std::pair { "C2", 1234.5 }, std::pair { "C3", 3.0 },
                 std::pair { "C4", 0.25 }, std::pair { "C5", 12.5 } }) {
            const SheetCell cell = cells.value(QString::fromLatin1(ref));
            QVERIFY2(!cell.isString, ref);
            QCOMPARE(cell.text.toDouble(), value);
        }
        // 00123 stays a string, keeping its leading zeros.
        QVERIFY(cells.value(QStringLiteral("A5")).isString);
        QCOMPARE(cells.value(QStringLiteral("A5")).text, QStringLiteral("00123"));
        // The child's empty Açıklama writes no cell at all.
        QVERIFY(!cells.contains(QStringLiteral("D4"))); // empty cell
        QCOMPARE(cells.value(QStringLiteral("A4")).text, QStringLiteral("ALT-1"));
    }

    void excelWritesAnInfinityAsItsText()
    {
        QStandardItemModel model(1, 1);
        model.setHorizontalHeaderLabels({ QStringLiteral("Oran") });
        model.setData(model.index(0, 0), std::numeric_limits<double>::infinity());
        const QString path = m_dir.filePath(QStringLiteral("sonsuz.xlsx"));
        export_model_to_excel(model, { 0 }, path);
        const SheetCell cell = readWorkbook(path).value(QStringLiteral("A2"));
        // Infinity is not a number, so it is written as a string equal to the shown text.
        QVERIFY(cell.isString);
        QCOMPARE(cell.text, model_display_text(model.index(0, 0)));
    }

    void cellTextFromTheCaller()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("bicim.txt"));
        export_model_to_text(*model, { 0 }, path,
            [](const QModelIndex& index) { return QStringLiteral("<%1>").arg(index.row()); });
        // The caller's function replaces the cell text; the rows read 0, 1, 0, 2 because the
        // child's index has row 0 within its group.
        QCOMPARE(readAll(path), QByteArray("<0>\r\n<1>\r\n<0>\r\n<2>\r\n"));
    }

    void columnsInTheGivenOrder()
    {
        const auto model = fixtureModel();
        const QString path = m_dir.filePath(QStringLiteral("sira.txt"));
        export_model_to_text(*model, { 3, 0, 99 }, path);
        // Columns come in the given order; 99 lies outside the model and adds no field, so the
        // first line has only two fields.
        QCOMPARE(readAll(path).split('\n').constFirst(), QByteArray("1.234,5;AB-100\r"));
    }

    void allRowsOfALazyModel()
    {
        LazyModel model(250);
        QCOMPARE(model.rowCount(), 0);
        fetch_all_rows(model);
        // All 250 rows are loaded after fetch_all_rows, although fetchMore hands out at most 100
        // at a time.
        QCOMPARE(model.rowCount(), 250);
        const QString path = m_dir.filePath(QStringLiteral("tembel.txt"));
        export_model_to_text(model, { 0 }, path);
        const QByteArray bytes = readAll(path);
        // One CR LF per row, the last row being R249.
        QCOMPARE(bytes.count("\r\n"), 250);
        QVERIFY(bytes.endsWith("R249\r\n"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<QString>("path");
        const QString missingFolder = m_dir.filePath(QStringLiteral("yok/liste"));
        const QString folder = m_dir.path();
        for (int w = 0; w < 4; ++w) {
            const char* name = kWriterNames[w];
            // Each writer meets a missing folder, a path that is a folder, and an empty path.
            QTest::addRow("%s, missing folder", name) << w << missingFolder;
            QTest::addRow("%s, a folder", name) << w << folder;
            QTest::addRow("%s, no name", name) << w << QString();
        }
    }

    void failures()
    {
        QFETCH(int, writer);
        QFETCH(QString, path);
        const auto model = fixtureModel();
        try {
            kWriters[writer](*model, kShownColumns, path, {});
            // Reached only when the writer returned without throwing.
            QFAIL("no failure");
        } catch (const Failure& failure) {
            QCOMPARE(failure.className(), QStringLiteral("ExportError"));
        }
    }

    void changeFileExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        // The given extension replaces the old one whatever its case.
        QTest::newRow("upper case") << "/tmp/liste.HTM"
                                    << "htm"
                                    << "/tmp/liste.htm";
        QTest::newRow("none") << "/tmp/liste"
                              << "txt"
                              << "/tmp/liste.txt";
        QTest::newRow("other") << "/tmp/liste.txt"
                               << "xml"
                               << "/tmp/liste.xml";
        // Only the part after the last dot is replaced.
        QTest::newRow("last only") << "/tmp/a.b.XLS"
                                   << "xlsx"
                                   << "/tmp/a.b.xlsx";
        // A dot in a folder name is not taken as an extension.
        QTest::newRow("dot in folder") << "/tmp/v1.2/liste"
                                       << "htm"
                                       << "/tmp/v1.2/liste.htm";
        // Backslashes also count as folder separators, so the dot in v1.2 is left alone.
        QTest::newRow("windows folder") << "C:\\v1.2\\liste"
                                        << "htm"
                                        << "C:\\v1.2\\liste.htm";
    }

    void changeFileExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(change_file_extension(path, extension), expected);
    }
};

// QTEST_MAIN makes the application object that QProcess and the writers run under.
QTEST_MAIN(TestGridModelExport)
#include "test_grid_model_export.moc"
