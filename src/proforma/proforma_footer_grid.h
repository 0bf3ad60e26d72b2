#pragma once

#include "proforma/proforma_totals.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPlainTextEdit;

// The footer grid `alt_bilgiler` of the proforma page: the note "Not" (upper case, at most 300
// characters, no key filter: what is typed is kept) and the five read-only totals "Tutar",
// "İsk", "A.Top.", "Kdv", "Yekün" with four decimals.
class ProformaFooterGrid final : public QWidget
{
    Q_OBJECT

public:
    enum Total
    {
        Tutar,
        Isk,
        AraToplam,
        Kdv,
        Yekun,
        TotalCount
    };

    explicit ProformaFooterGrid(QWidget* parent = nullptr);

    QString note() const;
    void setNote(const QString& note);
    QPlainTextEdit* fatura_notu() const { return m_note; }

    const ProformaTotals& totals() const { return m_totals; }
    void setTotals(const ProformaTotals& totals);
    QLineEdit* totalField(Total total) const { return m_fields.at(static_cast<size_t>(total)); }
    QString totalText(Total total) const;

    void setEditable(bool editable);

private:
    QPlainTextEdit* m_note = nullptr;
    std::array<QLineEdit*, TotalCount> m_fields {};
    ProformaTotals m_totals;
};
