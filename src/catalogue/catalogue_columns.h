#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>

// The columns of the two result grids of the "Arama" page (the catalogue grid `cxGrid26` on
// `klasik_arama` and the equivalents grid `cxGrid36` on `detay`), the rows of the product
// information panels under them, and the number texts they show.

// ---------------------------------------------------------------------------------------------
// Number texts

// Numbers are shown the Turkish way, as the server writes its own display texts
// (`fiyat_goruntu`: "1.234,50 €"): "." groups the thousands, "," is the decimal separator.
inline constexpr char16_t kThousandsSeparator = u'.';
inline constexpr char16_t kDecimalSeparator = u',';

// A display pattern such as ",0.00 ;-,0.00 " or "#,##0.0000": up to three sections separated
// by ";" - for positive numbers (and zero), for negative numbers, for zero. In a section "0"
// is a digit that is always written, "#" a digit written only when it counts, the first "."
// the place of the decimal separator, and a "," anywhere asks for thousands separators; other
// characters (and text between quotes) are written as they stand, before or after the number.
//
// The number is rounded to the section's decimals, halves away from zero, on its exact
// decimal digits. A number that rounds to zero is written with the zero section, or the first
// section when there is none (no "-0,00"); a negative number with the second section, or the
// first section with a leading "-" when there is none.
class NumberPattern final
{
public:
    NumberPattern() = default;
    explicit NumberPattern(QStringView pattern);

    const QString& pattern() const { return m_pattern; }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    QString format(double value) const;
    // The number as the server sends a decimal ("1234.5000", "-0.5", "12"): formatted from its
    // digits, without a detour through floating point. An empty text (a null cell) gives the
    // empty text; a text that is no plain decimal is read as a floating-point number.
    QString formatDecimal(QByteArrayView decimalText) const;

private:
    struct Section
    {
        QString prefix;
        QString suffix;
        int integerDigits = 0; // "0" before the decimal point
        int minDecimals = 0; // "0" after it
        int maxDecimals = 0; // "0" and "#" after it
        bool thousands = false;
        bool present = false;
    };
    QString formatDigits(bool negative, const char* intBegin, const char* intEnd, const char* fracBegin,
        const char* fracEnd) const;

    QString m_pattern;
    Section m_sections[3];
};

// The number patterns of the grids and panels.
inline constexpr auto kPatternWithBlanks = u",0.00 ;-,0.00 "; // "1.234,50 ", "-1.234,50 "
inline constexpr auto kPatternNegativeBlank = u",0.00;-,0.00 "; // "1.234,50", "-1.234,50 "
inline constexpr auto kPatternPlain = u",0.00;-,0.00"; // "1.234,50", "-1.234,50"

// A number as a field without a display format shows it: the shortest decimal text (at most 15
// significant digits, no thousands separators, no trailing zeros) with the decimal comma:
// "10.00" gives "10", "12.50" gives "12,5", "-0.5000" gives "-0,5". An empty text (a null cell)
// gives the empty text.
QString general_number_text(QByteArrayView decimalText);
QString general_number_text(double value);

// ---------------------------------------------------------------------------------------------
// Grid columns

enum class ResultGrid
{
    Catalogue, // `cxGrid26`, view `cxGridDBTableView17`, dataset `klasik_arama`
    Equivalents // `cxGrid36`, view `cxGridDBTableView18`, dataset `detay`
};

// How a column shows its field.
enum class CellKind
{
    Text, // the text as the server sent it
    GeneralNumber, // a number without display format (general_number_text)
    PatternNumber, // a number with the column's pattern
    PictureIcon, // the picture icon when the field is "E", else nothing
    StockStateIcon // one icon for "Yok", another for "Var", "Yolda" and "Sipariş Üzerine"
};

// How a cell is coloured.
enum class CellColouring
{
    None,
    Row, // campaign / new item background (the row colouring handler)
    Balance // the "Bky" cells: dark blue from 1, red below 1 or empty, white text
};

struct ResultColumnDef
{
    QString name; // component name, e.g. "klasik_arama_stok_kodu"
    QString caption; // as the form has it, line break "\r\n" included
    QString field; // column of the result row
    int width = 0; // 0: none given (hidden columns)
    int minWidth = 0;
    bool hidden = false; // always hidden
    bool salesRepOnly = false; // shown only for a sales representative's login ("Bky")
    CellKind kind = CellKind::Text;
    QString pattern; // for PatternNumber
    // a text as wide as the column's usual values (an amount with its currency sign, a shelf
    // place): the column never gets narrower than it, in the selected row's bold type
    QString widestUsual;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    CellColouring colouring = CellColouring::None;
    bool priceHint = false; // the cell hint of "Liste Fiyatı" (catalogue grid)
    bool focusable = true; // false: never takes the cell focus

    // The caption as a header shows it ("\r\n" as a line break).
    QString headerText() const;
    bool visible(bool salesRep) const { return !hidden && (!salesRepOnly || salesRep); }
};

// The columns of a grid in their order.
const QList<ResultColumnDef>& result_grid_columns(ResultGrid grid);
// The index of a column by component name; -1 when the grid has none.
int result_column_index(ResultGrid grid, const QString& name);

// The component names of the grids (the view is the table, the grid its frame).
QString result_grid_name(ResultGrid grid); // "cxGrid26" / "cxGrid36"
QString result_view_name(ResultGrid grid); // "cxGridDBTableView17" / "cxGridDBTableView18"

// The fields of the result row the grids, the panels and the detail tabs read besides the
// columns (all returned by pr_stok_sorgulama).
QStringList result_row_fields_read();

// ---------------------------------------------------------------------------------------------
// Product information panels

// The titled panels under the grids: `cxGroupBox31` (catalogue) and `cxGroupBox32`
// (equivalents).
QString info_panel_title(); // "Ürünün Bilgileri ( Açma Kapatma  F12 )"
QString info_panel_name(ResultGrid grid);
inline constexpr int kInfoPanelOpenHeight = 65;
// F12: 65 pixels becomes 0, anything else 65.
int toggled_info_panel_height(int height);

struct InfoPanelRowDef
{
    QString catalogueName; // "klasik_liste_fiyati"
    QString equivalentsName; // "esdeger_urun_liste_fiyati"
    QString caption;
    QString field; // empty: no column, the row keeps its reset value
    bool currency = false; // "Para Birimi": a text, reset to the empty text
    bool highlighted = false; // header light yellow ("Kdvli Net TL Maliyet")

    const QString& name(ResultGrid grid) const
    {
        return grid == ResultGrid::Catalogue ? catalogueName : equivalentsName;
    }
};
const QList<InfoPanelRowDef>& info_panel_rows();

// ---------------------------------------------------------------------------------------------
// Detail tabs that follow the focused item's flags

struct DetailTabFlag
{
    QString flag; // "teknik_resim_varmi"
    QString tabName; // "sayfa_teknik_bilgiler"
    QString caption; // "Teknik Bilgiler"
};
// In the order of the flag table.
const QList<DetailTabFlag>& detail_tab_flags();
