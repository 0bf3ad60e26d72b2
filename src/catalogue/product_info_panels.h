#pragma once

#include "catalogue/catalogue_columns.h"

#include <QGroupBox>

class CatalogueResultModel;
class QTableWidget;

// A product information panel under a result grid: `cxGroupBox31` (catalogue) or `cxGroupBox32`
// (equivalents), titled "Ürünün Bilgileri ( Açma Kapatma  F12 )", with one band of read-only
// rows - the list price and its currency, the lira prices, the net cost with VAT and the
// discounts of the focused row. The captions stand on white in dark blue, "Kdvli Net TL
// Maliyet" on light yellow; the values under them, numbers as ",0.00;-,0.00".
//
// Its height is 0 (shut) or 65 (open); F12 switches it (toggled_info_panel_height).
class ProductInfoPanel final : public QGroupBox
{
    Q_OBJECT

public:
    explicit ProductInfoPanel(ResultGrid grid, QWidget* parent = nullptr);

    ResultGrid grid() const { return m_grid; }

    // Every number row 0, "Para Birimi" the empty text.
    void reset();
    // The rows from a row of the dataset (numbers as floating values, the currency as text).
    void fill(const CatalogueResultModel& dataset, int row);

    // A row by its name ("klasik_liste_fiyati", "esdeger_urun_kmp"...): its value and the text
    // shown. An unknown name gives 0 and the empty text.
    double value(const QString& rowName) const;
    QString displayText(const QString& rowName) const;
    QStringList rowNames() const;

    // The panel's height: 0 or 65.
    int panelHeight() const { return m_height; }
    void setPanelHeight(int height);

    QTableWidget* rows() const { return m_rows; }

private:
    void setRow(int index, double number);
    int rowIndex(const QString& rowName) const;

    ResultGrid m_grid;
    QTableWidget* m_rows;
    QList<double> m_values;
    QString m_currency;
    int m_height = 0;
};
