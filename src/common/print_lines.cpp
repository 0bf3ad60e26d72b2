#include "print_lines.h"

#include "data/failure.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace {

PrinterFactory& factory()
{
    static PrinterFactory f;
    return f;
}

} // namespace

void print_lines(const QStringList& lines)
{
    std::unique_ptr<QPrinter> printer
        = factory() ? factory()() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    print_lines(lines, *printer);
}

void print_lines(const QStringList& lines, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw Failure(QStringLiteral("EPrinter"),
            printer.printerName().isEmpty()
                ? QStringLiteral("Yazıcı kullanılamıyor !")
                : QStringLiteral("Yazıcı kullanılamıyor: ") + printer.printerName());
    const int pageHeight = painter.device()->height();
    const int lineHeight = std::max(1, std::abs(painter.fontInfo().pixelSize()));
    const int ascent = painter.fontMetrics().ascent();
    int y = 0;
    for (const QString& line : lines) {
        // A line that would run over the bottom edge goes to the top of the next page; no
        // page is started without a line to put on it.
        if (y > 0 && y + lineHeight > pageHeight) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QPoint(0, y + ascent), line);
        y += lineHeight;
    }
    painter.end();
}

PrinterFactory set_default_printer_factory(PrinterFactory f)
{
    return std::exchange(factory(), std::move(f));
}
