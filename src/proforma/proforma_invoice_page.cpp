/*
 * Lays out the proforma invoice page: a button row with the title, the header grid, the line grid
 * over KalemBilgileriModel, and the footer grid. Each button triggers a QAction, and the enabled
 * state of the save action is what marks the page as editing (isEditState). The record actions
 * save, load, delete, correct and print through m_store and the search and viewer dialogs. The
 * line actions price a stock code through the m_pricing query, build or update a ProformaLine from
 * its current row, and then recompute the footer totals from all lines. An edited number cell is
 * checked through validateCell, which the model calls back.
 */
#include "proforma_invoice_page.h"

#include "catalogue/portal_pages.h"
#include "catalogue/tstok_analizi.h"
#include "catalogue/tstok_arama.h"
#include "common/dialog_helpers.h"
#include "common/failure_funnel.h"
#include "common/scoped_wait_frame.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "proforma/entered_discounts.h"
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_footer_grid.h"
#include "proforma/proforma_header_grid.h"
#include "proforma/proforma_line_grid.h"
#include "proforma/tproforma_aramasi.h"
#include "proforma/tproforma_miktar_girisi.h"
#include "session/session_state.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Copies an edited number into the matching member of the line before the correction query's
// result is applied; Fiyat goes into standart_liste_fiyati.
void writeField(ProformaLine& line, ProformaNumberField field, double value)
{
    switch (field) {
    case ProformaNumberField::Miktar:
        line.miktar = value;
        break;
    case ProformaNumberField::Isk1:
        line.isk1 = value;
        break;
    case ProformaNumberField::Isk2:
        line.isk2 = value;
        break;
    case ProformaNumberField::Isk3:
        line.isk3 = value;
        break;
    case ProformaNumberField::Isk4:
        line.isk4 = value;
        break;
    case ProformaNumberField::Fiyat:
        line.standart_liste_fiyati = value;
        break;
    case ProformaNumberField::Kdv:
        line.kdv = value;
        break;
    }
}

} // namespace

// m_pricing is a single query reused for every pricing and correction statement; callers open it
// through openPricing and close it when they are done.
ProformaInvoicePage::ProformaInvoicePage(ProformaInvoiceContext context, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_pricing(std::make_unique<Query>(m_context.page.connection))
    , m_store(m_context.page.connection)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("buttons"));
    buildButtons(panel);
    layout->addWidget(panel);

    m_header = new ProformaHeaderGrid(this);
    m_header->setFixedWidth(700);
    layout->addWidget(m_header, 0, Qt::AlignLeft);

    m_model = new KalemBilgileriModel(this);
    m_model->setObjectName(QStringLiteral("kalem_bilgileri"));
    m_lines = new ProformaLineGrid(m_model, this);
    layout->addWidget(m_lines, 1);

    m_footer = new ProformaFooterGrid(this);
    m_footer->setFixedWidth(480);
    layout->addWidget(m_footer, 0, Qt::AlignRight);

    // The model calls this back with the row, the field and the new value when a number cell is
    // edited; the page then re-prices that line.
    m_model->setValidator(
        [this](int row, ProformaNumberField field, double value) { validateCell(row, field, value); });
    // The focused row is set first because the stock button handler reads it as the line to work
    // on.
    connect_guarded(m_lines, &ProformaLineGrid::stockButtonClicked, this, [this](int row) {
        m_lines->setFocusedRow(row);
        cxgrid_stok_koduPropertiesButtonClick();
    });
    connect_guarded(m_lines, &ProformaLineGrid::deleteRequested, this, [this] { Sil4Click(); });
    connect_guarded(m_lines, &ProformaLineGrid::correctRequested, this, [this] { Dzelt1Click(); });
    // A blank line is added only while editing; the totals are recomputed at once so the footer
    // matches the lines.
    connect_guarded(m_lines, &ProformaLineGrid::appendRequested, this, [this] {
        if (!isEditState())
            return;
        m_lines->setFocusedRow(m_model->appendBlank());
        recompute_proforma_totals();
    });
    connect(m_header, &ProformaHeaderGrid::leaveToLines, this, [this] {
        m_lines->table()->setFocus(Qt::OtherFocusReason);
        // When the table has no current cell, row 0 is made current so the keyboard has a row to
        // work on.
        if (!m_lines->table()->currentIndex().isValid())
            m_lines->setFocusedRow(0);
    });

    // Starts empty and in browse state: card number -1, no lines, the save and cancel actions
    // disabled.
    clear_proforma_page();
    enter_proforma_browse_mode();
}

ProformaInvoicePage::~ProformaInvoicePage() = default;

void ProformaInvoicePage::buildButtons(QWidget* panel)
{
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // One entry per button: the button's object name, the action's object name, the caption, a
    // standard style icon and the member function the action runs.
    const struct
    {
        const char* button;
        const char* action;
        const char* caption;
        QStyle::StandardPixmap icon;
        void (ProformaInvoicePage::*handler)();
    } buttons[] = {
        { "button_yeni_kayit", "a_proforma_yeni_kayit", "Yeni Kayıt", QStyle::SP_FileIcon,
            &ProformaInvoicePage::a_proforma_yeni_kayitExecute },
        { "button_kaydet", "a_proforma_kaydet", "Kaydet", QStyle::SP_DialogSaveButton,
            &ProformaInvoicePage::a_proforma_kaydetExecute },
        { "button_sil", "a_proforma_sil", "Sil", QStyle::SP_TrashIcon,
            &ProformaInvoicePage::a_proforma_silExecute },
        { "cxButton31", "a_proforma_duzelt", "Düzelt", QStyle::SP_FileDialogDetailedView,
            &ProformaInvoicePage::a_proforma_duzeltExecute },
        { "cxButton35", "a_proforma_yazdir", "Yazdır", QStyle::SP_FileDialogListView,
            &ProformaInvoicePage::a_proforma_yazdirExecute },
        { "cxButton36", "a_proforma_ara", "Eski Kayıtlar", QStyle::SP_FileDialogContentsView,
            &ProformaInvoicePage::a_proforma_araExecute },
        { "cxButton37", "a_proforma_vazgec", "Vazgeç", QStyle::SP_DialogCancelButton,
            &ProformaInvoicePage::a_proforma_vazgecExecute },
    };
    for (const auto& b : buttons) {
        auto* action = new QAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption), this);
        action->setObjectName(QString::fromLatin1(b.action));
        auto* button = new QPushButton(action->icon(), action->text(), panel);
        button->setObjectName(QString::fromLatin1(b.button));
        button->setMinimumSize(96, 30);
        // The pointer-to-member is copied out of the loop's table so the lambda does not refer to
        // the local array.
        const auto handler = b.handler;
        connect_guarded(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        // The button only triggers the action, so code that disables an action also blocks its
        // button; the changed connection below copies the enabled state across.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(
            action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        row->addWidget(button);
        // Actions are looked up by their object name (for example "a_proforma_kaydet"), which
        // isEditState and the mode switches depend on.
        m_actions.insert(action->objectName(), action);
        m_buttons.insert(button->objectName(), button);
    }
    row->addStretch();
    auto* title = new QLabel(QStringLiteral("PROFORMA FATURA"), panel);
    title->setObjectName(QStringLiteral("baslik"));
    QFont font = title->font();
    font.setPixelSize(18);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color:#0b4f8a"));
    row->addWidget(title);
}

// --- state ------------------------------------------------------------------------------------

bool ProformaInvoicePage::isEditState() const
{
    // The page has no separate mode flag: it is in edit state exactly when the save action is
    // enabled, so the two mode functions below define the state.
    return m_actions.value(QStringLiteral("a_proforma_kaydet"))->isEnabled();
}

void ProformaInvoicePage::enter_proforma_edit_mode()
{
    // The edit state enables only save and cancel; browse mode below enables the other five.
    action(QStringLiteral("a_proforma_yeni_kayit"))->setEnabled(false);
    action(QStringLiteral("a_proforma_kaydet"))->setEnabled(true);
    action(QStringLiteral("a_proforma_sil"))->setEnabled(false);
    action(QStringLiteral("a_proforma_yazdir"))->setEnabled(false);
    action(QStringLiteral("a_proforma_ara"))->setEnabled(false);
    action(QStringLiteral("a_proforma_duzelt"))->setEnabled(false);
    action(QStringLiteral("a_proforma_vazgec"))->setEnabled(true);
    m_lines->setEditable(true);
    m_header->setEditable(true);
    m_footer->setEditable(true);
}

void ProformaInvoicePage::enter_proforma_browse_mode()
{
    action(QStringLiteral("a_proforma_yeni_kayit"))->setEnabled(true);
    action(QStringLiteral("a_proforma_kaydet"))->setEnabled(false);
    action(QStringLiteral("a_proforma_sil"))->setEnabled(true);
    action(QStringLiteral("a_proforma_yazdir"))->setEnabled(true);
    action(QStringLiteral("a_proforma_ara"))->setEnabled(true);
    action(QStringLiteral("a_proforma_duzelt"))->setEnabled(true);
    action(QStringLiteral("a_proforma_vazgec"))->setEnabled(false);
    // (an editor still open in the line grid hands nothing over: the table takes no edits)
    m_lines->setEditable(false);
    m_header->setEditable(false);
    m_footer->setEditable(false);
}

void ProformaInvoicePage::clear_proforma_page()
{
    m_model->clear();
    m_header->setHeader(ProformaHeader());
    m_footer->setNote(QString());
    m_footer->setTotals(ProformaTotals());
    // Any correction in progress is dropped, so a later save stores a new proforma unless Düzelt
    // is chosen again.
    m_editMode = ProformaEditMode::Browsing;
    // A cleared page owns no unfinished save, so the next save does not look one up.
    m_store.forgetPendingSave();
}

// --- the record -------------------------------------------------------------------------------

void ProformaInvoicePage::a_proforma_yeni_kayitExecute()
{
    clear_proforma_page();
    enter_proforma_edit_mode();
    // A new record starts with one blank line focused and all totals at zero.
    m_lines->setFocusedRow(m_model->appendBlank());
    recompute_proforma_totals();
}

void ProformaInvoicePage::a_proforma_kaydetExecute()
{
    // Reached through the action as well as other paths, so it returns at once in browse state.
    if (!isEditState())
        return;
    // a value still being typed is taken: the header's rows hold what they show; an open
    // editor of the line grid hands its value over when it loses the focus
    m_header->setFocus(Qt::OtherFocusReason);

    // a save whose commit was cut off is looked up before anything is sent again; when it
    // reached the server, the page holds that stored proforma, and what was typed since is
    // saved over it as a correction (not dropped, not stored a second time)
    if (m_store.hasPendingSave()) {
        // When the interrupted save turns out to have been stored, its number is taken and the
        // save becomes a correction of that record, so pressing save again does not store a second
        // copy.
        if (const std::optional<qint64> done = m_store.verifyPendingSave()) {
            m_header->setKartNo(*done);
            m_editMode = ProformaEditMode::Correcting;
        }
    }

    // An empty invoice date defaults to today before saving.
    if (!m_header->faturaTarihi().isValid())
        m_header->setFaturaTarihi(QDate::currentDate());
    const struct
    {
        ProformaHeaderGrid::Row row;
        const char* message;
    } checks[] = {
        { ProformaHeaderGrid::MusteriKodu, "Müşteri Kodu Girilmemiş !" },
        { ProformaHeaderGrid::Unvani, "Müşteri Ünvanı Girilmemiş !" },
        { ProformaHeaderGrid::Plaka, "Plaka Girilmemiş !" },
    };
    // The checks run in order, and the first empty field (after trimming) stops the save, shows
    // its message and selects that row for typing; the page stays in edit state.
    for (const auto& check : checks) {
        if (trim_text(m_header->text(check.row)).isEmpty()) {
            show_message(QString::fromUtf8(check.message));
            m_header->focusRow(check.row, true);
            return;
        }
    }
    // Moves the focus off the row just checked, so a value being typed there is taken before
    // header() reads the rows.
    m_header->setFocus(Qt::OtherFocusReason);

    ProformaHeader header = m_header->header();
    // The header grid returns no note, so the footer's note is added here.
    header.fatura_notu = m_footer->note();
    const bool correcting = m_editMode == ProformaEditMode::Correcting;
    qint64 number = -1;
    ProformaStore::SaveOutcome outcome;
    {
        const ScopedWaitFrame wait(m_context.page.connection);
        // number is an out-parameter the store fills with the saved proforma's card number.
        outcome = m_store.save(m_context.page.session.paket_cari_id, header, m_model->lines(),
            m_footer->totals(), correcting, number);
    }
    // A correction whose record is gone leaves the page in edit state with its data kept.
    if (outcome == ProformaStore::SaveOutcome::NotFound) {
        show_message(QStringLiteral("Düzeltilen Kayıt Bulunamadı, Silinmiş Olabilir !"));
        return;
    }
    // Any outcome other than NotFound shows the new number and returns to browse state.
    finishSave(number);
}

void ProformaInvoicePage::finishSave(qint64 number)
{
    m_header->setKartNo(number);
    enter_proforma_browse_mode();
    show_message(QStringLiteral("Kayıt Tamamlandı !"));
}

void ProformaInvoicePage::a_proforma_duzeltExecute()
{
    // -1 means no stored proforma is loaded, so there is nothing to correct.
    if (m_header->kartNo() == -1) {
        show_message(QStringLiteral("Düzeltilecek Kayıdı Belitiniz !"));
        return;
    }
    if (!ask_confirmation(QStringLiteral("Düzeltmek İstediğinizden Emin misiniz ?")))
        return;
    // Set before entering edit state, so the next save passes correcting=true and writes over this
    // card number.
    m_editMode = ProformaEditMode::Correcting;
    enter_proforma_edit_mode();
}

void ProformaInvoicePage::a_proforma_vazgecExecute()
{
    if (!ask_confirmation(
            QStringLiteral("Yapılan İşlemler İptal Edilecek Vazgeçmek İstediginizden Emin misiniz ?")))
        return;
    // The page is emptied, so the card number goes back to -1 and any correction is dropped.
    clear_proforma_page();
    enter_proforma_browse_mode();
}

void ProformaInvoicePage::a_proforma_silExecute()
{
    const qint64 number = m_header->kartNo();
    if (number == -1) {
        show_message(QStringLiteral("Silinecek Kayıdı Belitiniz !"));
        return;
    }
    if (!ask_confirmation(QStringLiteral("Silmek İstediğinizden Emin misiniz ?")))
        return;
    // The page is cleared whether or not a record was removed; only the message differs.
    const bool removed = m_store.remove(m_context.page.session.paket_cari_id, number);
    clear_proforma_page();
    show_message(
        removed ? QStringLiteral("Kayıt Silindi !") : QStringLiteral("Silinecek Kayıt Bulunamadı !"));
}

void ProformaInvoicePage::a_proforma_araExecute()
{
    // Searching is allowed only in browse state, where the new-record action is enabled.
    if (!action(QStringLiteral("a_proforma_yeni_kayit"))->isEnabled())
        return;
    const qint64 chosen = Tproforma_aramasi::choose(m_context.page, window());
    // A negative choice loads nothing and leaves the page as it was.
    if (chosen >= 0)
        load_proforma(chosen);
}

void ProformaInvoicePage::load_proforma(qint64 number)
{
    std::optional<StoredProforma> stored;
    {
        const ScopedWaitFrame wait(m_context.page.connection);
        // The record is read before the page is cleared, so a missing record leaves the page as it
        // was.
        stored = m_store.load(m_context.page.session.paket_cari_id, number);
    }
    if (!stored) {
        show_message(QStringLiteral("Kayıt Bulunamadı !"));
        return;
    }
    // Clearing also resets the edit mode and the pending save, so the loaded record is shown in
    // browse state.
    clear_proforma_page();
    m_header->setHeader(stored->header);
    m_footer->setNote(stored->header.fatura_notu);
    m_model->setLines(stored->lines);
    // the stored totals are not read: the page shows the totals of its lines
    recompute_proforma_totals();
}

void ProformaInvoicePage::a_proforma_yazdirExecute()
{
    const qint64 number = m_header->kartNo();
    if (number == -1) {
        show_message(QStringLiteral("Önce Proforma Faturayı Seçiniz !"));
        return;
    }
    // The viewer is parented to the window and shown modeless, so this function returns while the
    // viewer stays open.
    auto* viewer = new Tstok_analizi(m_context.page, window());
    viewer->proforma_key = number;
    viewer->page_kind = page_kinds::proforma;
    viewer->setWindowTitle(QStringLiteral("Proforma Fatura"));
    viewer->showModelessViewer();
}

// --- the lines --------------------------------------------------------------------------------

bool ProformaInvoicePage::openPricing(const QString& statement)
{
    // The last statement is kept in m_lastPricing. Closing first lets the same query take the new
    // statement.
    m_lastPricing = statement;
    m_pricing->close();
    m_pricing->setSql(statement);
    const ScopedWaitFrame wait(m_context.page.connection);
    m_pricing->open();
    // True when the statement returned at least one row; the query stays open so the caller can
    // read that row and must close it afterwards.
    return !m_pricing->isEmpty();
}

void ProformaInvoicePage::addStockLine(const QString& stockCode, const QuantityEntry& entry)
{
    const QString code = trim_text(stockCode);
    // The stock code is priced with the session's customer group and the quantity and discounts
    // typed in the entry dialog.
    const bool found = openPricing(proforma_stock_call(
        code, m_context.page.session.musteri_grup_kodu1, entry.quantity, entry.discounts));
    // The line is built from the open row before the query is closed below; the close runs whether
    // or not a row was found.
    if (found)
        append_proforma_line(entry.quantity);
    m_pricing->close();
    if (!found)
        show_message(code + QStringLiteral(" Kodlu Stok Bulunamadı !"));
}

void ProformaInvoicePage::append_proforma_line(double quantity)
{
    // proforma_line_from_stock_row reads the current row of m_pricing, so this must run while the
    // query is still open.
    const int row = m_model->appendLine(proforma_line_from_stock_row(*m_pricing, quantity));
    m_lines->setFocusedRow(row);
    recompute_proforma_totals();
}

void ProformaInvoicePage::refresh_proforma_line(int row, double quantity)
{
    // Like append_proforma_line, it needs the pricing query open on the row to read.
    m_model->replaceLine(row, proforma_line_from_stock_row(*m_pricing, quantity));
    recompute_proforma_totals();
}

void ProformaInvoicePage::ProformaFaturayaEkle1Click()
{
    if (!isEditState()) {
        show_message(QStringLiteral("Yeni Proforma Kartı Açılmamış Önce Yeni Proforma Kartı Oluşturun !"));
        return;
    }
    const std::optional<QString> code
        = m_context.focused_search_stock_code ? m_context.focused_search_stock_code() : std::nullopt;
    if (!code)
        return;
    const std::optional<QuantityEntry> entry = Tproforma_miktar_girisi::execute(window());
    if (!entry)
        return;
    // addStockLine returns nothing, so a grown line count is how success is detected; when the
    // stock is not found the only message is the one addStockLine shows.
    const int before = m_model->lineCount();
    addStockLine(*code, *entry);
    if (m_model->lineCount() > before)
        show_message(trim_text(*code) + QStringLiteral(" Kodlu Stok Proforma Fatura Listesine Aktarıldı !"));
}

void ProformaInvoicePage::cxgrid_stok_koduPropertiesButtonClick()
{
    if (!isEditState())
        return;
    const QString chosen = Tstok_arama::choose_stock_code(m_context.page.connection, window());
    // An empty string is treated as a cancelled search.
    if (chosen.isEmpty())
        return;
    const std::optional<QuantityEntry> entry = Tproforma_miktar_girisi::execute(window());
    if (!entry)
        return;
    addStockLine(chosen, *entry);
}

void ProformaInvoicePage::Dzelt1Click()
{
    // Needs edit state, at least one line and a focused row; otherwise the click is ignored.
    if (!isEditState() || m_model->rowCount() == 0)
        return;
    const int row = m_lines->focusedRow();
    if (row < 0)
        return;
    const ProformaLine line = m_model->line(row);
    // The quantity dialog opens with the line's current quantity and its four discounts filled in.
    const std::optional<QuantityEntry> entry = Tproforma_miktar_girisi::execute(
        window(), line.miktar, { line.isk1, line.isk2, line.isk3, line.isk4 });
    if (!entry)
        return;
    const QString code = trim_text(line.stok_kodu);
    // The stock is priced again with the new entry; the row is replaced only when a row comes
    // back, and otherwise the old line stays.
    const bool found = openPricing(proforma_stock_call(
        code, m_context.page.session.musteri_grup_kodu1, entry->quantity, entry->discounts));
    if (found)
        refresh_proforma_line(row, entry->quantity);
    m_pricing->close();
    if (!found)
        show_message(code + QStringLiteral(" Kodlu Stok Bulunamadı !"));
}

void ProformaInvoicePage::Sil4Click()
{
    if (!isEditState() || m_model->rowCount() == 0)
        return;
    const int row = m_lines->focusedRow();
    if (row < 0)
        return;
    // The confirmation names the line's stock code as stored, untrimmed.
    if (!ask_confirmation(
            m_model->line(row).stok_kodu + QStringLiteral(" Nolu Stok Silinecek Emin misiniz ?")))
        return;
    m_model->removeLine(row);
    recompute_proforma_totals();
}

void ProformaInvoicePage::validateCell(int row, ProformaNumberField field, double value)
{
    // Ignored outside edit state and for rows that do not exist, including the -1 returned when no
    // row is focused.
    if (!isEditState() || row < 0 || row >= m_model->rowCount())
        return;
    ProformaLine line = m_model->line(row);
    // The correction statement is built from the line as it was before the edit, plus the field
    // and its new value; with no row back, the model's line is not changed.
    if (!openPricing(proforma_correction_call(line, field, value))) {
        m_pricing->close();
        return;
    }
    // The new value is written first, and the correction query's row is applied over it. For
    // example, Isk1 set to 10 on row 2 makes line.isk1 10, then apply_proforma_correction updates
    // the line from the returned row before it replaces row 2.
    writeField(line, field, value);
    apply_proforma_correction(line, *m_pricing);
    m_pricing->close();
    m_model->replaceLine(row, line);
    recompute_proforma_totals();
}

void ProformaInvoicePage::cxgrid_miktarPropertiesValidate(double value)
{
    // The cell validators all act on the focused row, so the table's current row must be the
    // edited one.
    validateCell(m_lines->focusedRow(), ProformaNumberField::Miktar, value);
}

void ProformaInvoicePage::cxgrid_kdvPropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Kdv, value);
}

void ProformaInvoicePage::cxgrid_fiyatiPropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Fiyat, value);
}

void ProformaInvoicePage::cxgrid_isk1PropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Isk1, value);
}

void ProformaInvoicePage::cxgrid_isk2PropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Isk2, value);
}

void ProformaInvoicePage::cxgrid_isk3PropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Isk3, value);
}

void ProformaInvoicePage::cxgrid_isk4PropertiesValidate(double value)
{
    validateCell(m_lines->focusedRow(), ProformaNumberField::Isk4, value);
}

void ProformaInvoicePage::recompute_proforma_totals()
{
    // The leading :: calls the free function of the same name rather than this member, which would
    // recurse; the footer always shows totals computed from the model's current lines.
    m_footer->setTotals(::recompute_proforma_totals(m_model->lines()));
}
