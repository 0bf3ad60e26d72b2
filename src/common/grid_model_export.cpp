/*
 * Turns an item model into a flat table of captions and cell rows, then writes that table as HTML,
 * semicolon-separated text, XML or an xlsx workbook. collectTable keeps only the requested columns
 * the model has and reads their captions, and collectRows walks the rows depth-first so that child
 * rows follow their parent directly. Each cell carries its normalized text, an optional number and
 * a right-alignment flag; the text writers use the text, HTML also the flag, and the workbook also
 * the number. Every writer reports failure by throwing Failure through throwExportFailure, and the
 * workbook library writes its own file when it is closed.
 */
#include "grid_model_export.h"

#include "data/failure.h"
#include "export_roles.h"
#include "platform/cp1254.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTime>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// Integers with more digits than this lose digits as a workbook number: written as text.
constexpr qulonglong kLargestExactInteger = 999'999'999'999'999ULL;

// One exported cell, filled by collectRows from the cell text callback, model_export_number and
// the alignment role.
struct ExportCell
{
    QString text; // line breaks as "\n"
    std::optional<double> number; // for the workbook
    // Set only when the model answers Qt::TextAlignmentRole with a right or trailing flag; only
    // the HTML writer reads it.
    bool alignRight = false;
};

struct ExportTable
{
    // One caption per kept column, and every row holds exactly that many cells, so the writers
    // index captions, field names and widths by cell position.
    QStringList captions;
    QList<QList<ExportCell>> rows;
};

[[noreturn]] void throwExportFailure(const QString& path, const QString& reason)
{
    throw Failure(QStringLiteral("ExportError"),
        QStringLiteral("Dosya oluşturulamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), reason));
}

// CR LF is replaced first so that a Windows break becomes one "\n": "a\r\nb" gives "a\nb", whereas
// replacing lone CR first would give "a\n\nb".
QString withPlainLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The item delegates show "\n" as the Unicode line separator.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

// Depth-first: each row is appended, then its children, reached through its column-0 index, are
// appended before the next sibling, so a parent with two children gives parent, child 1, child 2,
// next parent. A set cellText replaces the display text, but the number always comes from the
// model.
void collectRows(const QAbstractItemModel& model, const QModelIndex& parent, const QList<int>& columns,
    const ExportCellText& cellText, QList<QList<ExportCell>>& rows)
{
    const int rowCount = model.rowCount(parent);
    for (int row = 0; row < rowCount; ++row) {
        QList<ExportCell> cells;
        cells.reserve(columns.size());
        for (const int column : columns) {
            const QModelIndex index = model.index(row, column, parent);
            ExportCell cell;
            cell.text = withPlainLineBreaks(cellText ? cellText(index) : model_display_text(index));
            cell.number = model_export_number(index);
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            // Without an alignment value the cell keeps alignRight false.
            if (alignment.isValid())
                cell.alignRight = (alignment.toInt() & (Qt::AlignRight | Qt::AlignTrailing)) != 0;
            cells.append(cell);
        }
        rows.append(cells);
        const QModelIndex first = model.index(row, 0, parent);
        if (model.hasChildren(first))
            collectRows(model, first, columns, cellText, rows);
    }
}

// Requested columns outside the root's column range are dropped without error; order and repeats
// are kept, so {2, 7, 0} on a five-column model exports column 2, then column 0.
ExportTable collectTable(
    const QAbstractItemModel& model, const QList<int>& requested, const ExportCellText& cellText)
{
    QList<int> columns;
    for (const int column : requested) {
        if (column >= 0 && column < model.columnCount())
            columns.append(column);
    }
    ExportTable table;
    for (const int column : columns)
        table.captions.append(
            withPlainLineBreaks(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    collectRows(model, QModelIndex(), columns, cellText, table.rows);
    return table;
}

// Each stage is checked in turn: an empty path, opening (Truncate replaces any old content), a
// short write or failed flush, and the device error after close, so a failure reported while
// closing also throws.
void writeFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        throwExportFailure(path, QStringLiteral("dosya adı boş"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throwExportFailure(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        throwExportFailure(path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throwExportFailure(path, file.errorString());
}

// The Char production of XML 1.0: tab, LF, CR and the ranges that leave out the other control
// characters, the surrogate block and U+FFFE and U+FFFF.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters an XML 1.0 document cannot carry.
QString xmlCharacters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate directly followed by a low one is a code point of U+10000 or above and
        // is kept as a pair; a lone surrogate is dropped, and any other unit is tested on its own,
        // so "a\x01b" gives "ab".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(text.at(++i));
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

// ASCII letters and "_" start a name; above ASCII only letters from U+00C0 up count, without
// U+00D7 and U+00F7. A colon is never accepted, so no generated name carries a namespace prefix.
bool isNameStart(QChar c)
{
    if (c == QLatin1Char('_'))
        return true;
    if (c.unicode() < 0x80)
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    return c.unicode() >= 0xC0 && c.unicode() != 0xD7 && c.unicode() != 0xF7 && !c.isSurrogate()
        && c.isLetter();
}

// Adds "-", "." and ASCII digits, and above ASCII letters or numbers from U+00C0 up.
bool isNameChar(QChar c)
{
    if (isNameStart(c) || c == QLatin1Char('-') || c == QLatin1Char('.'))
        return true;
    if (c.unicode() < 0x80)
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    return c.unicode() >= 0xC0 && c.unicode() != 0xD7 && c.unicode() != 0xF7 && !c.isSurrogate()
        && c.isLetterOrNumber();
}

// At most the characters the workbook format allows in a cell, never cutting a surrogate pair.
QByteArray workbookText(const QString& text)
{
    constexpr qsizetype limit = 32767;
    if (text.size() <= limit)
        return text.toUtf8();
    qsizetype length = limit;
    // When the 32767th UTF-16 unit opens a surrogate pair, the cut moves back by one, so that text
    // is cut to 32766 units rather than ending in half a character.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length).toUtf8();
}

} // namespace

QString model_display_text(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    // A default QLocale is taken on each call, so the form follows the application's default
    // locale: 0.1 shows as "0,1" under a locale with a decimal comma.
    const QLocale locale;
    switch (value.typeId()) {
    case QMetaType::Double:
        return locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return locale.toString(value.toFloat(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return locale.toString(value.toLongLong());
    // Unsigned types go through toULongLong so that a value above the signed range is not shown as
    // negative.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return locale.toString(value.toULongLong());
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    // Strings and other types use QVariant::toString, so an invalid value gives an empty text.
    default:
        return value.toString();
    }
}

std::optional<double> model_export_number(const QModelIndex& index)
{
    // ExportValueRole lets a model hand the workbook a number other than what it shows; EditRole
    // is the fallback when the model does not answer it.
    QVariant value = index.data(ExportValueRole);
    if (!value.isValid())
        value = index.data(Qt::EditRole);
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        number = value.toDouble();
        break;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qlonglong n = value.toLongLong();
        // More than 15 digits cannot be held exactly: 1234567890123456 returns no number, so the
        // cell goes to the workbook as its text.
        if (n > static_cast<qlonglong>(kLargestExactInteger)
            || n < -static_cast<qlonglong>(kLargestExactInteger))
            return std::nullopt;
        number = static_cast<double>(n);
        break;
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort: {
        const qulonglong n = value.toULongLong();
        if (n > kLargestExactInteger)
            return std::nullopt;
        number = static_cast<double>(n);
        break;
    }
    // A string never becomes a number here, even when it reads as one; it is written as text.
    default:
        return std::nullopt;
    }
    // A NaN or infinite double is written as text.
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

void export_model_to_html(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText)
{
    const ExportTable table = collectTable(model, columns, cellText);
    auto cellHtml = [](const QString& text) {
        // Escaping comes before the line-break replacement so that the inserted <br> tags are not
        // escaped themselves.
        return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    QString html = QStringLiteral("<!DOCTYPE html>\n"
                                  "<html>\n"
                                  "<head>\n"
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                                  "<title></title>\n"
                                  "</head>\n"
                                  "<body>\n"
                                  "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
                                  "<thead>\n"
                                  "<tr>");
    // The header row is always written, so a model without rows still gives a table with captions
    // and an empty tbody.
    for (const QString& caption : table.captions)
        html += QStringLiteral("<th>") + cellHtml(caption) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n</thead>\n<tbody>\n");
    for (const QList<ExportCell>& row : table.rows) {
        html += QStringLiteral("<tr>");
        for (const ExportCell& cell : row) {
            html += cell.alignRight ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            html += cellHtml(cell.text) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    writeFile(path, html.toUtf8());
}

void export_model_to_text(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText)
{
    const ExportTable table = collectTable(model, columns, cellText);
    QString text;
    for (const QList<ExportCell>& row : table.rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(';');
            // The cell is const, so its text is copied before the line breaks become blanks;
            // captions are never written to this file.
            text += QString(row.at(i).text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        text += QStringLiteral("\r\n");
    }
    writeFile(path, cp1254_encode(text));
}

void export_model_to_xml(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText)
{
    const ExportTable table = collectTable(model, columns, cellText);
    // Captions are cleaned of non-XML characters before xml_field_names builds the element names
    // from them.
    QStringList captions;
    for (const QString& caption : table.captions)
        captions.append(xmlCharacters(caption));
    const QStringList names = xml_field_names(captions);

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("grid"));
    for (const QList<ExportCell>& row : table.rows) {
        xml.writeStartElement(QStringLiteral("row"));
        for (qsizetype i = 0; i < row.size(); ++i)
            xml.writeTextElement(names.at(i), xmlCharacters(row.at(i).text));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The serialization is checked before writeFile, so a failed XML write throws without
    // truncating an existing file at path.
    if (xml.hasError())
        throwExportFailure(path, QStringLiteral("XML yazılamadı"));
    writeFile(path, bytes);
}

void export_model_to_excel(const QAbstractItemModel& model, const QList<int>& columns, const QString& path,
    const ExportCellText& cellText)
{
    const ExportTable table = collectTable(model, columns, cellText);
    if (path.isEmpty())
        throwExportFailure(path, QStringLiteral("dosya adı boş"));
    // The +1 counts the caption row, which takes sheet row 0.
    if (table.captions.size() > LXW_COL_MAX || table.rows.size() + 1 > LXW_ROW_MAX)
        throwExportFailure(path, QStringLiteral("tablo bir çalışma sayfasına sığmıyor"));

    {
        // The workbook is written at its close; find an unwritable file before the work.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throwExportFailure(path, probe.errorString());
    }
    // The library takes a narrow C path, so the path is passed in the local file name encoding.
    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook)
        throwExportFailure(path, QStringLiteral("çalışma kitabı oluşturulamadı"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    if (!sheet || !bold) {
        // Nothing else owns the workbook, so it is freed before the throw.
        lxw_workbook_free(workbook);
        throwExportFailure(path, QStringLiteral("çalışma kitabı oluşturulamadı"));
    }
    format_set_bold(bold);

    lxw_error error = LXW_NO_ERROR;
    // Only the first failure is kept; later library calls still run, and the first error is the
    // one reported.
    auto keep = [&error](lxw_error result) {
        if (error == LXW_NO_ERROR)
            error = result;
    };
    // Widths start at the caption length in UTF-16 units and grow to the longest cell text of the
    // column.
    QList<qsizetype> widths;
    for (qsizetype c = 0; c < table.captions.size(); ++c) {
        const QString& caption = table.captions.at(c);
        widths.append(caption.size());
        keep(worksheet_write_string(
            sheet, 0, static_cast<lxw_col_t>(c), workbookText(caption).constData(), bold));
    }
    lxw_row_t row = 1;
    for (const QList<ExportCell>& cells : table.rows) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const ExportCell& cell = cells.at(c);
            const auto column = static_cast<lxw_col_t>(c);
            widths[c] = std::max(widths.at(c), cell.text.size());
            // A number takes precedence over the text; an empty cell without a number is not
            // written and stays blank.
            if (cell.number)
                keep(worksheet_write_number(sheet, row, column, *cell.number, nullptr));
            else if (!cell.text.isEmpty())
                keep(
                    worksheet_write_string(sheet, row, column, workbookText(cell.text).constData(), nullptr));
        }
        ++row;
    }
    for (qsizetype c = 0; c < widths.size(); ++c) {
        // Longest text plus 2 in character widths, clamped to 8.43..60: a longest text of 4 gives
        // 8.43, one of 100 gives 60.
        const double width = std::clamp(static_cast<double>(widths.at(c)) + 2.0, 8.43, 60.0);
        keep(worksheet_set_column(
            sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), width, nullptr));
    }
    // On a recorded error the workbook is freed without closing it, so it is never written out.
    if (error != LXW_NO_ERROR) {
        lxw_workbook_free(workbook);
        throwExportFailure(path, QString::fromUtf8(lxw_strerror(error)));
    }
    // The file itself is created here.
    const lxw_error closed = workbook_close(workbook);
    // workbook_close also releases the workbook, so no free follows in either outcome.
    if (closed != LXW_NO_ERROR)
        throwExportFailure(path, QString::fromUtf8(lxw_strerror(closed)));
}

// Example: "Ad Soyad", "1. Tel", "", "Ad Soyad" give "Ad_Soyad", "_1._Tel", "alan3", "Ad_Soyad_2".
// Each character maps to one character, so a name is empty only when the trimmed caption is.
QStringList xml_field_names(const QStringList& captions)
{
    QStringList names;
    QSet<QString> used;
    for (qsizetype i = 0; i < captions.size(); ++i) {
        // Trimming first keeps leading and trailing blanks from turning into underscores.
        const QString caption = captions.at(i).trimmed();
        QString name;
        for (const QChar c : caption)
            name += isNameChar(c) ? c : QLatin1Char('_');
        if (name.isEmpty())
            name = QStringLiteral("alan") + QString::number(i + 1);
        else if (!isNameStart(name.at(0)) || name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive))
            name.prepend(QLatin1Char('_'));
        const QString base = name;
        // Counting continues past names already taken: if "A_2" came from a caption, a repeated
        // "A" gives "A_3".
        for (int n = 2; used.contains(name); ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        used.insert(name);
        names.append(name);
    }
    return names;
}

void fetch_all_rows(QAbstractItemModel& model)
{
    // The lambda receives itself as a generic parameter so that it can recurse into child rows.
    auto fetch = [&model](const QModelIndex& parent, auto& self) -> void {
        while (model.canFetchMore(parent)) {
            const int before = model.rowCount(parent);
            model.fetchMore(parent);
            // A fetchMore that adds no rows ends the loop even when canFetchMore still answers
            // true, which keeps the loop from running forever.
            if (model.rowCount(parent) == before)
                break;
        }
        const int rows = model.rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex first = model.index(row, 0, parent);
            if (model.hasChildren(first))
                self(first, self);
        }
    };
    fetch(QModelIndex(), fetch);
}

QString change_file_extension(const QString& path, const QString& extension)
{
    const qsizetype separator
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A dot counts only after the last "/" or "\", so "C:/a.b/liste" gets ".htm" appended instead
    // of being cut to "C:/a"; "liste." gives "liste.htm".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > separator ? path.left(dot) : path;
    return base + QLatin1Char('.') + extension;
}
