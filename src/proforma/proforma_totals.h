#pragma once

#include <QList>
#include <optional>

struct ProformaLine;

// The five totals of the footer grid `alt_bilgiler`.
struct ProformaTotals
{
    double alt_toplam = 0; // "Tutar"
    double alt_iskonto = 0; // "İsk"
    double alt_ara_toplam = 0; // "A.Top."
    double alt_kdv_tutar = 0; // "Kdv"
    double alt_yekun = 0; // "Yekün"

    bool operator==(const ProformaTotals&) const = default;
};

// The line grid's three footer sums: 0 over "TL Tutarı" (tl_tutar), 1 over "Net Tutar"
// (d_net_doviz_fiyati4), 2 over "Kdv Tutar" (kdv_tutar). A sum has no value when no row of
// its column holds a number (no lines, or only the blank row for typing).
struct ProformaFooterSums
{
    std::optional<double> tl_tutar;
    std::optional<double> net_tutar;
    std::optional<double> kdv_tutar;
};

ProformaFooterSums proforma_footer_sums(const QList<ProformaLine>& lines);

// recompute_proforma_totals: no rows gives five zeros; otherwise Tutar = sum 0, İsk = Tutar -
// sum 1 (0 when sum 1 has no value), Kdv = sum 2, A.Top. = Tutar - İsk, Yekün = A.Top. + Kdv;
// a sum without a value counts as 0.
ProformaTotals recompute_proforma_totals(int rowCount, const ProformaFooterSums& sums);
ProformaTotals recompute_proforma_totals(const QList<ProformaLine>& lines);
