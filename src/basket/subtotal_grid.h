#pragma once

#include "basket/basket_pricing.h"

#include <QFrame>
#include <QHash>

class QLabel;

// The sub-total grid `cxVerticalGrid19`: under the category row "Alt Toplamlar" the five
// read-only rows "Tutar(Kdvsiz)" (`tutari`), "İskonto" (`iskonto`), "Ara Toplam"
// (`ara_toplam`), "Kdv Toplam" (`kdv_toplam`) and "Yekün" (`yekun`), each holding a value with
// four decimals and showing it as ",0.00;-,0.00".
class SubtotalGrid final : public QFrame
{
    Q_OBJECT

public:
    explicit SubtotalGrid(QWidget* parent = nullptr);

    void setTotals(const BasketTotals& totals);
    const BasketTotals& totals() const { return m_totals; }
    // The value a row holds and the text it shows, by the row's name.
    Currency value(const QString& row) const;
    QString shownText(const QString& row) const;
    QString caption(const QString& row) const;

private:
    BasketTotals m_totals;
    QHash<QString, QLabel*> m_values;
    QHash<QString, QLabel*> m_captions;
};
