/*
 * Turns a parts list's bytes or text into entries and helps judge them. decode_parts_list_file
 * turns file bytes into text. parse_parts_list gives each line to splitLine, which picks tabs,
 * semicolons, commas or blanks, then reads the code and the quantity, using
 * parse_parts_list_quantity for the number. parts_list_lookup_statement builds one statement that
 * finds each code as a stock code, an OEM number or an old number. classify_parts_list_candidates
 * turns what the look-up found into a status. No state is shared; the unnamed helpers serve only
 * the parser.
 */
#include "basket/parts_list.h"

#include "data/sql_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// Cells of a comma- or semicolon-separated line; double quotes group a cell ("" is a quote).
QStringList splitQuoted(const QString& line, QChar separator)
{
    // A quote opens a quoted cell only when the cell so far holds nothing but blanks, and those
    // blanks are dropped; a quote inside a cell stays as text. Characters after a closing quote
    // are appended, so "ab"c gives abc. For the line "x""y";2 with ';' as separator, the result is
    // the cells x"y and 2.
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            cell.clear();
            quoted = true;
        } else if (c == separator) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // The last cell is pushed even when it is empty, so "A;" gives two cells, "A" and "".
    cells << cell;
    return cells;
}

// Each quote flips the state, so a doubled quote "" flips it twice and leaves it as it was.
bool hasSeparatorOutsideQuotes(const QString& line, QChar separator)
{
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == separator && !quoted)
            return true;
    }
    return false;
}

// Splits at runs of whitespace and skips empty cells, so a line of blanks gives an empty list.
QStringList blankCells(const QString& line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.trimmed().split(blanks, Qt::SkipEmptyParts);
}

// The order of the tests matters: a tab anywhere wins, even over semicolons and commas. Tab cells
// are not unquoted here; cleanCell removes their outer quotes later.
QStringList splitLine(const QString& line)
{
    if (line.contains(QLatin1Char('\t')))
        return line.split(QLatin1Char('\t'));
    if (hasSeparatorOutsideQuotes(line, QLatin1Char(';')))
        return splitQuoted(line, QLatin1Char(';'));
    if (hasSeparatorOutsideQuotes(line, QLatin1Char(','))) {
        // "ABC-12 2,5": a code and a quantity with a decimal comma, not two CSV cells
        const QStringList words = blankCells(line);
        double ignored = 0;
        // The exception holds only for exactly two blank-separated words, where the first has no
        // comma and the second reads as a quantity. "A,B 3" fails it and is split as CSV into "A"
        // and "B 3".
        if (words.size() == 2 && !words.at(0).contains(QLatin1Char(','))
            && parse_parts_list_quantity(words.at(1), &ignored))
            return words;
        return splitQuoted(line, QLatin1Char(','));
    }
    return blankCells(line);
}

// Removes one outer pair of quotes and turns each inner "" into a single quote, so the tab cell
// "x""y" becomes x"y. A lone quote is kept because two characters are needed.
QString cleanCell(QString cell)
{
    cell = cell.trimmed();
    if (cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
        cell = cell.mid(1, cell.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")).trimmed();
    return cell;
}

bool isColumnName(const QString& cell)
{
    static const QStringList names = {
        QStringLiteral("kod"),
        QStringLiteral("kodu"),
        QStringLiteral("stok kodu"),
        QStringLiteral("stok kod"),
        QStringLiteral("ürün kodu"),
        QStringLiteral("parça no"),
        QStringLiteral("parça kodu"),
        QStringLiteral("oem"),
        QStringLiteral("oem no"),
        QStringLiteral("code"),
        QStringLiteral("part no"),
        QStringLiteral("malzeme kodu"),
        QStringLiteral("referans"),
    };
    // The Turkish lowercase maps 'I' and 'İ' correctly, and simplified() collapses inner blanks,
    // so "STOK  KODU" matches "stok kodu".
    return names.contains(QLocale(QLocale::Turkish).toLower(cell).simplified());
}

} // namespace

bool parse_parts_list_quantity(const QString& cell, double* value)
{
    QString text = cell;
    // Removes ordinary spaces, no-break spaces (U+00A0) and narrow no-break spaces (U+202F), as
    // found in pasted spreadsheet numbers.
    text.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    // Only digits, an optional leading '+', and digit groups joined by '.' or ',' pass. A minus
    // sign fails, so a negative quantity is no number.
    static const QRegularExpression shape(QStringLiteral("^[+]?[0-9]+([.,][0-9]+)*$"));
    if (text.isEmpty() || !shape.match(text).hasMatch())
        return false;
    // A thousands shape drops its points: "1.000" gives 1000 and "1.234,5" gives 1234.5. "2.5"
    // does not match and stays a decimal. "1,000" is read as 1.
    static const QRegularExpression thousands(QStringLiteral("^[+]?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]+)?$"));
    if (thousands.match(text).hasMatch())
        text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // More than one separator left means no single decimal mark. "1.2.3" and "1,5.3" both fail
    // here.
    if (text.count(QLatin1Char('.')) > 1)
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        return false;
    *value = v;
    return true;
}

PartsListParse parse_parts_list(const QString& text)
{
    PartsListParse result;
    QString body = text;
    // A byte order mark left by decoding is dropped, so it does not stick to the first code.
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    // Line numbers count blank lines too, so entry.line matches the line as the dealer sees it in
    // the text box.
    const QStringList lines = body.split(breaks);
    if (body.trimmed().isEmpty()) {
        result.error = QStringLiteral("Liste boş: yapıştırılacak ya da okunacak satır yok !");
        return result;
    }
    // Only the first line that has content can be the header; blank lines and separator-only lines
    // do not use up that chance.
    bool first = true;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = splitLine(line);
        PartsListEntry entry;
        entry.line = i + 1;
        entry.code = cleanCell(cells.value(0));
        entry.quantityText = cleanCell(cells.value(1));
        if (entry.code.isEmpty() && entry.quantityText.isEmpty())
            continue; // only separators
        double quantity = 0;
        const bool number = parse_parts_list_quantity(entry.quantityText, &quantity);
        if (first) {
            first = false;
            // A first line with a word in the quantity cell is the header even when its code is
            // real. A first line with quantity "0" is a number, so it stays a data line and is
            // marked invalid.
            if ((!entry.quantityText.isEmpty() && !number) || isColumnName(entry.code)) {
                result.headerLine = entry.line;
                continue;
            }
        }
        // A missing quantity counts as 1. A cell that is "0", or is no number, gets 0 and
        // quantityValid false, and becomes NotANumber later.
        if (entry.quantityText.isEmpty()) {
            entry.quantity = 1;
        } else if (number && quantity > 0) {
            entry.quantity = quantity;
        } else {
            entry.quantity = 0;
            entry.quantityValid = false;
        }
        result.entries << entry;
    }
    // the header is no item: only the data lines count toward the limit
    if (result.entries.size() > kPartsListMaxLines) {
        result.error = QStringLiteral("Liste %1 satır; bir seferde en fazla %2 satır eklenebilir. "
                                      "Listeyi bölerek ekleyin !")
                           .arg(result.entries.size())
                           .arg(kPartsListMaxLines);
        // The whole text is refused: no entries are kept and the header line is cleared.
        result.entries.clear();
        result.headerLine = 0;
        return result;
    }
    // Reached, for example, when the only line with content was taken as the header.
    if (result.entries.isEmpty())
        result.error = QStringLiteral("Listede kod bulunamadı: her satırda bir kod ve bir miktar olmalı !");
    return result;
}

bool decode_parts_list_file(const QByteArray& bytes, QString* text, QString* error)
{
    int control = 0;
    // Any NUL byte refuses the file at once. Tab, CR, LF and form feed do not count as control
    // characters.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0) {
            *error = QStringLiteral("Dosya bir metin dosyası değil: .csv ya da .txt dosyası seçin !");
            return false;
        }
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n' && u != '\f')
            ++control;
    }
    // Refused when more than 1% of the bytes are control characters. With 1000 bytes, 11 control
    // bytes refuse the file and 10 do not.
    if (control > 0 && control * 100 > bytes.size()) {
        *error = QStringLiteral("Dosya bir metin dosyası değil: .csv ya da .txt dosyası seçin !");
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8(bytes);
    // Any invalid UTF-8 sequence sends the whole file to the Windows-1254 decoder.
    if (utf8.hasError()) {
        QStringDecoder turkish("windows-1254");
        // When that codec is not available, Latin-1 maps each byte to one character and cannot
        // fail.
        decoded = turkish.isValid() ? turkish(bytes) : QString::fromLatin1(bytes);
    }
    *text = decoded;
    return true;
}

QString parts_list_lookup_statement(const QList<PartsListEntry>& entries)
{
    QStringList rows;
    for (const PartsListEntry& e : entries)
        rows << (rows.isEmpty() ? QStringLiteral("select %1 satir,%2 kod") : QStringLiteral("select %1,%2"))
                    .arg(e.line)
                    .arg(sql_quote(e.code));
    const QString codes
        = QStringLiteral("(") + rows.join(QStringLiteral(" union all ")) + QStringLiteral(")");
    // The three branches are joined with union, not union all, so a stock reached twice through
    // the same kaynak comes once. Every branch keeps only stocks whose aktif_pasif is "A". The OEM
    // branch compares fn_oem_sade of the typed code with oem_no_sade.
    return QStringLiteral(
        "select k.satir,m.stok_kodu,1 kaynak from %1 k join tb_kart_memory_stok m on m.stok_kodu=k.kod "
        "where m.aktif_pasif=\"A\" "
        "union select k.satir,m.stok_kodu,2 kaynak from %1 k join tb_kart_stok_oem o "
        "on o.oem_no_sade=fn_oem_sade(k.kod) join tb_kart_memory_stok m on m.artis=o.stok_artis "
        "where m.aktif_pasif=\"A\" "
        "union select k.satir,m.stok_kodu,3 kaynak from %1 k join tb_kart_stok_eski_numara e "
        "on e.eski_numara=k.kod join tb_kart_memory_stok m on m.artis=e.stok_artis "
        "where m.aktif_pasif=\"A\" "
        "order by satir,kaynak,stok_kodu")
        .arg(codes);
}

QString parts_list_status_text(PartsListStatus status)
{
    switch (status) {
    case PartsListStatus::Found:
        return QStringLiteral("Bulundu");
    case PartsListStatus::NotFound:
        return QStringLiteral("Bulunamadı");
    case PartsListStatus::Ambiguous:
        return QStringLiteral("Birden fazla ürün: seçin");
    case PartsListStatus::NotANumber:
        return QStringLiteral("Miktar sayı değil");
    case PartsListStatus::BelowMinimum:
        return QStringLiteral("Minimum adetin altında");
    }
    // Reached only for a value outside the enum.
    return {};
}

PartsListStatus classify_parts_list_candidates(
    const PartsListEntry& entry, const PartsListCandidates& candidates, QString* chosen)
{
    // The item is chosen before the quantity is checked, so a NotANumber row still knows its item.
    // Among several stock code matches, the first one wins; the statement orders them by
    // stok_kodu.
    chosen->clear();
    if (!candidates.byCode.isEmpty())
        *chosen = candidates.byCode.first();
    else if (candidates.byNumber.size() == 1)
        *chosen = candidates.byNumber.first();
    if (!entry.quantityValid)
        return PartsListStatus::NotANumber;
    if (!chosen->isEmpty())
        return PartsListStatus::Found;
    // No stock code match and more than one number candidate gives Ambiguous.
    return candidates.byNumber.isEmpty() ? PartsListStatus::NotFound : PartsListStatus::Ambiguous;
}
