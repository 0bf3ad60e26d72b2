#pragma once

#include "proforma/proforma_header.h"

#include <QWidget>
#include <array>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;

// The header grid `ust_bilgi` of the proforma page: one band of rows, each a caption and an
// editor, like a vertical property grid: "Kart No" (shown only), "Fatura Tarihi" (a date edit
// that can be empty), "Firma Kodu", "Ünvanı", "Vergi Dairesi" (as typed), "Vergi No", "Adres"
// and "Plaka" (upper case).
//
// Keys (ust_bilgiKeyPress, ust_bilgiKeyDown): the double quote, the percent sign and the
// apostrophe are dropped and "ı" becomes "I"; Enter and Tab move to the next row; Enter or
// Down on "Plaka" asks for the line grid (leaveToLines).
class ProformaHeaderGrid final : public QWidget
{
    Q_OBJECT

public:
    enum Row
    {
        KartNo,
        FaturaTarihi,
        MusteriKodu,
        Unvani,
        VergiDairesi,
        VergiNo,
        Adres,
        Plaka,
        RowCount
    };

    explicit ProformaHeaderGrid(QWidget* parent = nullptr);

    // The rows (the note is the footer grid's): text rows as they stand, untrimmed.
    ProformaHeader header() const;
    void setHeader(const ProformaHeader& header);

    qint64 kartNo() const { return m_kartNo; }
    void setKartNo(qint64 number);
    // An invalid date for the empty row.
    QDate faturaTarihi() const;
    void setFaturaTarihi(const QDate& date);
    QString text(Row row) const;
    void setText(Row row, const QString& text);

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    QWidget* editor(Row row) const { return m_editors.at(static_cast<size_t>(row)); }
    QLineEdit* lineEdit(Row row) const;
    QDateEdit* dateEdit() const { return m_date; }
    QLabel* caption(Row row) const { return m_captions.at(static_cast<size_t>(row)); }
    static QString rowName(Row row);
    static QString rowCaption(Row row);

    // Focuses the row's editor; with `openEditor` its text is selected for typing over.
    void focusRow(Row row, bool openEditor = false);
    // The row whose editor has (or last had) the focus.
    Row focusedRow() const { return m_focusedRow; }

signals:
    // Enter or Down on the last row.
    void leaveToLines();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ust_bilgiKeyPress(QLineEdit* edit, QKeyEvent* event);
    bool ust_bilgiKeyDown(Row row, QKeyEvent* event);
    Row rowOf(QObject* editor) const;

    std::array<QLabel*, RowCount> m_captions {};
    std::array<QWidget*, RowCount> m_editors {};
    QDateEdit* m_date = nullptr;
    qint64 m_kartNo = -1;
    bool m_editable = false;
    Row m_focusedRow = KartNo;
};
