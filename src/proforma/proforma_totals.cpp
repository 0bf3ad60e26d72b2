/*
 * Derives the five footer totals from the line grid in two steps. The three column sums skip blank
 * rows, and each sum stays empty until a non-blank row adds to it. For example, sums 1000, 850 and
 * 153 give Tutar 1000, İsk 150, A.Top. 850, Kdv 153 and Yekün 1003.
 */
#include "proforma_totals.h"

#include "proforma_line.h"

ProformaFooterSums proforma_footer_sums(const QList<ProformaLine>& lines)
{
    ProformaFooterSums sums;
    for (const ProformaLine& line : lines) {
        if (line.blank)
            continue;
        sums.tl_tutar = sums.tl_tutar.value_or(0) + line.tl_tutar;
        sums.net_tutar = sums.net_tutar.value_or(0) + line.d_net_doviz_fiyati4;
        sums.kdv_tutar = sums.kdv_tutar.value_or(0) + line.kdv_tutar;
    }
    return sums;
}

ProformaTotals recompute_proforma_totals(int rowCount, const ProformaFooterSums& sums)
{
    ProformaTotals t;
    if (rowCount == 0)
        return t;
    t.alt_toplam = sums.tl_tutar.value_or(0);
    t.alt_iskonto = sums.net_tutar ? t.alt_toplam - *sums.net_tutar : 0;
    t.alt_kdv_tutar = sums.kdv_tutar.value_or(0);
    t.alt_ara_toplam = t.alt_toplam - t.alt_iskonto;
    t.alt_yekun = t.alt_ara_toplam + t.alt_kdv_tutar;
    return t;
}

ProformaTotals recompute_proforma_totals(const QList<ProformaLine>& lines)
{
    // The row count includes blank lines. A list holding only blank rows passes the zero-row
    // check, but every sum is empty and the five totals still come out zero.
    return recompute_proforma_totals(static_cast<int>(lines.size()), proforma_footer_sums(lines));
}
