/*
 * Checks print_lines by printing numbered lines to A4 PDF files in a temporary folder and reading
 * them back with QPdfDocument. initTestCase measures how many lines fit on a page with the same
 * printer setup. The page-count rows give their line counts as negative codes, which are turned
 * into multiples of that measure, so the expected page breaks follow the real font and resolution.
 * Further cases check where the first line lands, that no lines still give one page, that the
 * default printer comes from the installed factory, and that a printer whose file cannot be
 * written raises Failure.
 */
#include "common/print_lines.h"
#include "data/failure.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

namespace {

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    // Every printer in these tests is made here, so the lines per page measured on the probe match
    // what print_lines lays out on the others.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

// How many lines go on one page of the printer: the page height over the font's pixel height.
int linesPerPage(QPrinter& printer)
{
    QPainter painter(&printer);
    // Integer division drops a partial line at the bottom, e.g. a page 13000 pixels high with a
    // 100-pixel font gives 130 lines; std::abs keeps the quotient positive whatever sign the
    // reported size has.
    const int perPage = painter.device()->height() / std::abs(painter.fontInfo().pixelSize());
    // Ending the painter finishes the probe's print job before the printer is destroyed.
    painter.end();
    return perPage;
}

// With the four-digit padding and the trailing letters, no line's text is contained in another's
// for up to 9999 lines, so contains() on a page matches only that line.
QStringList numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Satır %1 ğüşiöç").arg(i, 4, 10, QLatin1Char('0'));
    return lines;
}

} // namespace

// Printing text lines page by page.
class TestPrintLines final : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF the tests write.
    QTemporaryDir m_dir;
    // Measured once in initTestCase and used to resolve the data rows' negative line counts.
    int m_perPage = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        auto probe = pdfPrinter(m_dir.filePath(QStringLiteral("probe.pdf")));
        m_perPage = linesPerPage(*probe);
        // On failure the message carries the measured count.
        QVERIFY2(m_perPage > 10, qPrintable(QString::number(m_perPage)));
    }

    void pagesFollowTheLines_data()
    {
        // The lines column holds either a literal count or a negative code: -1 is one page's
        // worth, -2 one line more, -3 two pages and one line.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("a full page") << -1 << 1; // exactly one page: no empty page after it
        QTest::newRow("one more than a page") << -2 << 2;
        QTest::newRow("two pages and a line") << -3 << 3;
    }

    void pagesFollowTheLines()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        // With 130 lines per page, -2 becomes 131 lines, expected on 2 pages, and -3 becomes 261
        // lines on 3 pages.
        if (lines == -1)
            lines = m_perPage;
        else if (lines == -2)
            lines = m_perPage + 1;
        else if (lines == -3)
            lines = 2 * m_perPage + 1;

        // The data tag names the file, so each row writes its own PDF.
        const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        auto printer = pdfPrinter(path);
        const QStringList text = numbered(lines);
        print_lines(text, *printer);

        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), pages);
        // every line once, in order, each page continuing where the previous one stopped
        for (int page = 0; page < pages; ++page) {
            const QString pageText = document.getAllText(page).text();
            // E.g. 131 lines at 130 per page: page 1 has first = 130 and last = min(131, 260) - 1
            // = 130, the single extra line.
            const int first = page * m_perPage;
            const int last = std::min(lines, first + m_perPage) - 1;
            QVERIFY2(pageText.contains(text.at(first)),
                qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(text.at(first))));
            QVERIFY2(pageText.contains(text.at(last)),
                qPrintable(QStringLiteral("page %1 lacks %2").arg(page).arg(text.at(last))));
            // The line after the page's last must be absent, which catches a page holding more
            // than m_perPage lines; the final page has no such line to check.
            if (last + 1 < lines)
                QVERIFY2(!pageText.contains(text.at(last + 1)), "a line is on two pages");
        }
    }

    // The text box is in PDF points, like the page size, so both compare against a tenth of the
    // page.
    void firstLineAtTheTopLeft()
    {
        const QString path = m_dir.filePath(QStringLiteral("topleft.pdf"));
        auto printer = pdfPrinter(path);
        print_lines({ QStringLiteral("XXXXXXXX") }, *printer);
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        const QPdfSelection all = document.getAllText(0);
        QVERIFY(all.isValid());
        const QRectF box = all.boundingRectangle();
        const QSizeF page = document.pagePointSize(0);
        // within the top left corner of the printable area (margins included)
        QVERIFY2(box.top() < page.height() / 10, qPrintable(QString::number(box.top())));
        QVERIFY2(box.left() < page.width() / 10, qPrintable(QString::number(box.left())));
    }

    // An empty list must still give a PDF of one page, not zero pages or no file.
    void noLinesPrintsAnEmptyPage()
    {
        const QString path = m_dir.filePath(QStringLiteral("empty.pdf"));
        auto printer = pdfPrinter(path);
        print_lines({}, *printer);
        QPdfDocument document;
        QCOMPARE(document.load(path), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
    }

    void defaultPrinterGoesThroughTheFactory()
    {
        const QString path = m_dir.filePath(QStringLiteral("default.pdf"));
        int made = 0;
        // The factory counts its calls and prints to a file of this folder; the previous factory
        // it replaces is returned so it can be put back.
        const PrinterFactory previous = set_default_printer_factory([&] {
            ++made;
            return pdfPrinter(path);
        });
        // The overload without a printer must ask the factory exactly once; the file's existence
        // shows the job ran on what it returned.
        print_lines(numbered(3));
        // Restored before the checks, since a failing QCOMPARE returns early and would leave this
        // lambda, which captures locals, installed.
        set_default_printer_factory(previous);
        QCOMPARE(made, 1);
        QVERIFY(QFile::exists(path));
    }

    void unusablePrinterIsAFailure()
    {
        // a PDF printer without a file cannot start a job
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder in this path does not exist, so the printer cannot open its output.
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
        QVERIFY_THROWS_EXCEPTION(Failure, print_lines(numbered(2), printer));
    }
};

QTEST_MAIN(TestPrintLines)
#include "test_print_lines.moc"
