#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A parts list pasted from a spreadsheet or read from a .csv/.txt file, one item a line: a
// code and a quantity, and the plain functions that read it, look its codes up and judge each
// line. The basket's "Listeden Ekle" dialog runs them (PartsListImport).

// Most lines one list may hold; a longer text is refused as a whole (nothing is cut off).
constexpr int kPartsListMaxLines = 1000;

// One line of the list as typed.
struct PartsListEntry
{
    int line = 0; // 1-based line number in the text
    QString code; // the code cell, trimmed, outer quotes removed
    QString quantityText; // the quantity cell as typed ("" when there was none)
    double quantity = 1; // the quantity read from it; 1 when the cell is missing
    bool quantityValid = true; // false: the cell is no number, or not above 0
};

struct PartsListParse
{
    QList<PartsListEntry> entries;
    int headerLine = 0; // the line taken as a header (0: none)
    QString error; // set when the whole text is refused; entries are empty then
};

// Reads the text line by line. Cells are split at tabs (what a spreadsheet copies); a line
// without tabs at semicolons; then at commas outside double quotes (CSV), unless the line
// reads as "code quantity" with blanks between; else at blanks. The first cell is the code,
// the second the quantity, further cells (a description, a price) are ignored. Lines of blanks
// are skipped; a first line whose quantity cell is a word, or whose code cell is a column
// name, is the header. Refused: an empty text, one without any code, one of more than
// kPartsListMaxLines data lines (the header and blank lines do not count).
PartsListParse parse_parts_list(const QString& text);

// A quantity cell: digits with a Turkish decimal comma or a decimal point ("2,5", "2.5");
// with both, or a point before exactly three digits groups ("1.000"), the point separates
// thousands. Blanks inside are ignored. False when the cell is no number.
bool parse_parts_list_quantity(const QString& cell, double* value);

// A file's bytes as text: UTF-8 (with or without its mark) when they are valid UTF-8, else
// Windows-1254 (what a spreadsheet on a Turkish system saves). Returns false with a message
// when the bytes are no text (NUL bytes or many control characters: a binary file).
bool decode_parts_list_file(const QByteArray& bytes, QString* text, QString* error);

// The statement that looks codes up, for lines `entries` (their line numbers and codes). It
// returns one row per candidate: `satir` (line number), `stok_kodu` and `kaynak` (1: the stock
// code itself, 2: an OEM number, 3: an old number), ordered by satir, kaynak, stok_kodu. The
// codes go into the text through sql_quote.
QString parts_list_lookup_statement(const QList<PartsListEntry>& entries);

// What the look-up found for one line: the stock codes by kind.
struct PartsListCandidates
{
    QStringList byCode; // kaynak 1
    QStringList byNumber; // kaynak 2 and 3, without repeats, in the order found
};

enum class PartsListStatus
{
    Found, // one item, priced, at least its minimum order quantity
    NotFound, // no item carries the code, or the server does not price it
    Ambiguous, // several items carry the OEM or old number: the dealer picks one
    NotANumber, // the quantity cell is no number, or not above 0
    BelowMinimum, // the quantity is below the item's minimum order quantity
};

// Caption of a status in the preview table.
QString parts_list_status_text(PartsListStatus status);

// The status of a line before pricing, and the item to price (empty when there is none): a
// stock code match wins; else one item carrying the number is found, several are a choice.
PartsListStatus classify_parts_list_candidates(
    const PartsListEntry& entry, const PartsListCandidates& candidates, QString* chosen);
