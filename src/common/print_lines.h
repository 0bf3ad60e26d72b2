#pragma once

#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

// Prints text lines on the default printer, one line under the other from the top left of the
// page with the printer's default font, line spacing the font's pixel height; a line that no
// longer fits on the page starts the next page. Lines are not wrapped: a line wider than the
// page is cut at its edge. Throws Failure ("EPrinter") when the print job cannot be started.
void print_lines(const QStringList& lines);

// The same on a given printer (a PDF printer in tests, for instance).
void print_lines(const QStringList& lines, QPrinter& printer);

// Replaces how print_lines(lines) gets its printer; an empty function restores the default
// printer. Returns the factory it replaces.
using PrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
PrinterFactory set_default_printer_factory(PrinterFactory factory);
