#pragma once

#include "proforma/proforma_line.h"
#include "proforma/proforma_statements.h"
#include "proforma/proforma_totals.h"

#include <QAbstractTableModel>
#include <QList>
#include <functional>
#include <optional>

// The line table `kalem_bilgileri` as the line grid shows it: one row per ProformaLine, the
// grid's fourteen columns from "Stok Kodu" to "TL Tutarı", their texts and formats, which
// cells take edits, and the footer sums.
//
// Cells take edits only while the table is editable (the page's edit state). The three text
// columns are written straight (upper case, cut to their length); an edit of one of the seven
// number columns is handed to the validator, which reprices the line on the server and writes
// the result with replaceLine(); without a validator such an edit is refused, and so is a VAT
// rate with decimals (the column shows whole rates).
class KalemBilgileriModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        StokKodu,
        UrunAdi,
        Miktar,
        Birimi,
        Kdv,
        Fiyati,
        TlFiyati,
        Isk1,
        Isk2,
        Isk3,
        Isk4,
        NetTutar,
        KdvTutar,
        TlTutari,
        ColumnCount
    };

    // The number cell the user edits, or nothing for other columns.
    static std::optional<ProformaNumberField> numberField(int column);
    // The column names of the grid (`cxgrid_stok_kodu`, ...).
    static QString columnName(int column);
    // Text forms: amounts with two decimals and thousands separators, "Kdv" without decimals,
    // the footer sums and the totals with four decimals ("#,##0.0000").
    static QString amountText(double value);
    static QString kdvText(double value);
    static QString fourDecimalsText(double value);

    using Validator = std::function<void(int row, ProformaNumberField field, double enteredValue)>;

    explicit KalemBilgileriModel(QObject* parent = nullptr);

    // Edits allowed (the page's edit state).
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    void setValidator(Validator validator) { m_validator = std::move(validator); }

    const QList<ProformaLine>& lines() const { return m_lines; }
    const ProformaLine& line(int row) const { return m_lines.at(row); }
    // Lines that are not blank.
    int lineCount() const;

    // Empties the table.
    void clear();
    // Replaces every line.
    void setLines(const QList<ProformaLine>& lines);
    // Appends a line at the end; a blank row waiting for typing gives way to it. Returns the
    // new line's row.
    int appendLine(const ProformaLine& line);
    // Appends the blank row for typing (not when the last row is blank already). Returns its row.
    int appendBlank();
    void replaceLine(int row, const ProformaLine& line);
    void removeLine(int row);

    ProformaFooterSums footerSums() const { return proforma_footer_sums(m_lines); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // Any change of the lines (the totals follow it).
    void linesChanged();

private:
    QList<ProformaLine> m_lines;
    Validator m_validator;
    bool m_editable = false;
};
