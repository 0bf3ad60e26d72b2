#pragma once

#include "basket/basket_line.h"

#include <QList>
#include <QtGlobal>

class BasketTable;
class ResultSet;

// The columns of the priced row (a row of pr_stok_sorgulama) a basket line reads.
QStringList basket_priced_columns();

// Fills a line from row `row` of a priced result, for `quantity`: every field the priced row
// gives, then
//   doviz_tutar            = kampanya_fiyati x quantity when kampanya_fiyati > 0, else
//                            fiyat1 x quantity
//   iskonto_yapilmis_tutar = brut_tutar - grid_tl_fiyati
// No value is rounded. miktar, artis, isk6 and gonderilsinmi are the caller's.
void apply_priced_row(BasketLine& line, const ResultSet& priced, int row, double quantity);

// A money value with four decimals, as the sub-total rows keep it: the number rounded to the
// nearest ten-thousandth (halves away from zero), held as ten-thousandths.
class Currency final
{
public:
    constexpr Currency() = default;
    static Currency fromDouble(double value);
    static constexpr Currency fromUnits(qint64 units)
    {
        Currency c;
        c.m_units = units;
        return c;
    }
    qint64 units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / 10000.0; }
    bool operator==(const Currency&) const = default;

private:
    qint64 m_units = 0;
};

// The five sub-total rows of the "Sepet" page ("Alt Toplamlar").
struct BasketTotals
{
    Currency tutari; // "Tutar(Kdvsiz)"
    Currency iskonto; // "İskonto"
    Currency ara_toplam; // "Ara Toplam"
    Currency kdv_toplam; // "Kdv Toplam"
    Currency yekun; // "Yekün"

    bool operator==(const BasketTotals&) const = default;
};

// The sub-totals over the lines marked "E": T = sum of tutar, I = sum of
// iskonto_yapilmis_tutar, K = sum of kdv_tutar (doubles, in line order); tutari = T,
// iskonto = I, ara_toplam = T - I, kdv_toplam = K, each rounded as a row keeps it, and
// yekun = the rounded ara_toplam + K. Lines marked otherwise count nowhere; no line: all 0.
BasketTotals compute_basket_totals(const QList<BasketLine>& lines);
BasketTotals compute_basket_totals(const BasketTable& table);
