#pragma once

#include "common/page_context.h"
#include "proforma/proforma_statements.h"
#include "proforma/proforma_store.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class KalemBilgileriModel;
class ProformaFooterGrid;
class ProformaHeaderGrid;
class ProformaLineGrid;
class QAction;
class QPushButton;
class Query;

// The page's state (`proforma_edit_flag`): a card browsed or new ("H"), or a stored card being
// corrected ("E").
enum class ProformaEditMode
{
    Browsing,
    Correcting
};

// What the Proforma page takes from the main window: the connection and session it works
// with, and hooks that may be left empty.
struct ProformaInvoiceContext
{
    PageContext page;
    // The stock code of the catalogue grid's focused row as it stands, or
    // nothing when the result `klasik_arama` is closed or empty.
    std::function<std::optional<QString>()> focused_search_stock_code;
};

// The Proforma page `sayfa_teklif_faturasi`: the seven buttons, the header grid `ust_bilgi`,
// the line grid over `kalem_bilgileri` and the footer grid `alt_bilgiler` with the note and
// the five totals.
//
// Two states: browse ("Yeni Kayıt", "Sil", "Yazdır", "Eski Kayıtlar", "Düzelt" enabled; the
// grids shown only) and edit ("Kaydet", "Vazgeç" enabled; the grids take edits, lines are
// added, corrected, repriced and removed). Lines are priced only by the server
// (pr_proforma_stok, pr_proforma_duzeltme); the page computes the five totals. A proforma is
// stored, opened, corrected, deleted and printed only for the current customer's package
// customer (the session's paket_cari_id).
//
// Handlers called from buttons and menus are funnelled; server failures reach the failure
// handler with the wait frame hidden and the page as it was before the failing step.
class ProformaInvoicePage final : public QWidget
{
    Q_OBJECT

public:
    explicit ProformaInvoicePage(ProformaInvoiceContext context, QWidget* parent = nullptr);
    ~ProformaInvoicePage() override;

    // --- the record (the buttons) ---
    void a_proforma_yeni_kayitExecute();
    void a_proforma_kaydetExecute();
    void a_proforma_silExecute();
    void a_proforma_duzeltExecute();
    void a_proforma_vazgecExecute();
    void a_proforma_araExecute();
    void a_proforma_yazdirExecute();

    void enter_proforma_edit_mode();
    void enter_proforma_browse_mode();
    void clear_proforma_page();
    void load_proforma(qint64 number);

    // --- the lines ---
    // "Proforma Faturaya Ekle" of the catalogue grid's popup.
    void ProformaFaturayaEkle1Click();
    // The ellipsis button of a "Stok Kodu" cell.
    void cxgrid_stok_koduPropertiesButtonClick();
    void Dzelt1Click();
    void Sil4Click();
    // The seven cell validators: the focused line repriced with the entered value.
    void cxgrid_miktarPropertiesValidate(double value);
    void cxgrid_kdvPropertiesValidate(double value);
    void cxgrid_fiyatiPropertiesValidate(double value);
    void cxgrid_isk1PropertiesValidate(double value);
    void cxgrid_isk2PropertiesValidate(double value);
    void cxgrid_isk3PropertiesValidate(double value);
    void cxgrid_isk4PropertiesValidate(double value);
    void validateCell(int row, ProformaNumberField field, double value);
    void recompute_proforma_totals();

    // --- state and parts ---
    bool isEditState() const;
    ProformaEditMode editMode() const { return m_editMode; }
    ProformaHeaderGrid* ust_bilgi() const { return m_header; }
    ProformaLineGrid* lineGrid() const { return m_lines; }
    ProformaFooterGrid* alt_bilgiler() const { return m_footer; }
    KalemBilgileriModel* kalem_bilgileri() const { return m_model; }
    QPushButton* button(const QString& name) const { return m_buttons.value(name); }
    QAction* action(const QString& name) const { return m_actions.value(name); }
    ProformaStore& store() { return m_store; }
    // The statements of the last line pricing (pr_proforma_stok / pr_proforma_duzeltme).
    const QString& lastPricingStatement() const { return m_lastPricing; }

private:
    void buildButtons(QWidget* panel);

    // Runs a pricing call on `temp1` with the wait frame; returns whether a row came back.
    bool openPricing(const QString& statement);
    void addStockLine(const QString& stockCode, const QuantityEntry& entry);
    void append_proforma_line(double quantity);
    void refresh_proforma_line(int row, double quantity);
    void finishSave(qint64 number);

    ProformaInvoiceContext m_context;
    ProformaEditMode m_editMode = ProformaEditMode::Browsing;
    ProformaHeaderGrid* m_header = nullptr;
    ProformaLineGrid* m_lines = nullptr;
    ProformaFooterGrid* m_footer = nullptr;
    KalemBilgileriModel* m_model = nullptr;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QAction*> m_actions;
    // the lines' pricing calls, one at a time (`temp1`)
    std::unique_ptr<Query> m_pricing;
    ProformaStore m_store;
    QString m_lastPricing;
};
