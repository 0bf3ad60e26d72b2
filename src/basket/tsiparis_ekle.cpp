/*
 * Adds one catalogue item to the basket. The constructor lays out the item's fields read-only, the
 * quantity field and four BrowserPanes in tabs. The first show runs FormShow, which reads the
 * portal codes from the server and navigates the panes. tamamExecute checks the quantity against 0
 * and the item's minimum, then raises an existing line of the same stock after a question or fills
 * a new line. execute drives the same steps through DialogHook, and m_query is shared by these
 * steps and closed in the destructor.
 */
#include "tsiparis_ekle.h"

#include "basket/basket.h"
#include "basket/basket_statements.h"
#include "basket/basket_table.h"
#include "basket/confirm_dialog_frame.h"
#include "basket/quantity_field.h"
#include "catalogue/catalogue_columns.h"
#include "common/browser_pane.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString money(double value)
{
    return NumberPattern(kPatternPlain).format(value);
}

} // namespace

// Members are initialized in declaration order, and m_page is declared before m_query, so
// m_page.connection is already set when the query is made.
Tsiparis_ekle::Tsiparis_ekle(PageContext page, Basket& basket, const BasketAddItem& item, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_item(item)
    , m_basket(&basket)
    , m_query(std::make_unique<Query>(m_page.connection))
{
    setObjectName(QStringLiteral("Tsiparis_ekle"));
    setWindowTitle(QStringLiteral("Sipariş Bilgisi"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1080, 560);

    const ConfirmDialogFrame frame = add_confirm_dialog_frame(this, QStringLiteral("F2 Sepete Ekle"));
    m_tamam = frame.tamam;
    m_esc = frame.esc;
    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    QVBoxLayout* layout = frame.layout;

    // the title band
    m_titleBand = new QLabel(item.urun_adi, this);
    m_titleBand->setObjectName(QStringLiteral("Panel1"));
    m_titleBand->setAlignment(Qt::AlignCenter);
    m_titleBand->setMinimumHeight(30);
    QFont titleFont = m_titleBand->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    m_titleBand->setFont(titleFont);
    // The style sheet is scoped by object name, so that only this label takes it.
    m_titleBand->setStyleSheet(QStringLiteral("QLabel#Panel1 { background: rgb(0,64,128); color: white; }"));
    layout->addWidget(m_titleBand);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(4, 2, 4, 4);
    layout->addLayout(body, 1);

    // left half: the item and the quantity
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    // Each field is a read-only line edit. Number fields are right-aligned and filtered, so Enter
    // in them confirms like F2. Text fields get no filter.
    auto field = [this, form](const QString& name, const QString& label, const QString& text, bool number) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        if (number) {
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->installEventFilter(this); // Enter in a number field confirms
        }
        form->addRow(label, edit);
        return edit;
    };
    m_tedarikci = field(QStringLiteral("tedarikci"), QStringLiteral("Tedarikçi"), item.tedarikci, false);
    m_stokKodu = field(QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), item.stok_kodu, false);
    {
        auto* row = new QHBoxLayout;
        // The price is built by hand because it shares a row with the currency label, but it is
        // filtered like the number fields.
        m_fiyati = new QLineEdit(money(item.fiyat1), this);
        m_fiyati->setObjectName(QStringLiteral("fiyati"));
        m_fiyati->setReadOnly(true);
        m_fiyati->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_fiyati->installEventFilter(this);
        m_paraBirimi = new QLabel(item.fiyat1_para_maske, this);
        m_paraBirimi->setObjectName(QStringLiteral("para_birimi"));
        m_paraBirimi->setMinimumWidth(36);
        row->addWidget(m_fiyati, 1);
        row->addWidget(m_paraBirimi);
        form->addRow(QStringLiteral("Liste Fiyatı"), row);
    }
    m_netFiyat = field(QStringLiteral("net_fiyat"), QStringLiteral("Net Maliyet(Kdv D.)"),
        money(item.grid_tl_fiyati_kdvli), true);
    m_stokDurumu = field(QStringLiteral("stok_durumu"), QStringLiteral("Stok Durumu"), item.durum, false);
    m_minAdet = field(QStringLiteral("min_adet"), QStringLiteral("Min Adet"),
        NumberPattern(u"0").format(item.minumum_siparis_adedi), true);
    m_kampanyaFiyati = field(QStringLiteral("kampanya_fiyati"), QStringLiteral("Kampanya Fiyatı"),
        money(item.kampanya_fiyati), true);
    left->addLayout(form);
    auto* quantity = new QGroupBox(QStringLiteral("Sipariş Miktarı"), this);
    quantity->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* quantityLayout = new QVBoxLayout(quantity);
    m_miktar = new QuantityField(32, quantity);
    m_miktar->setObjectName(QStringLiteral("miktar"));
    m_miktar->setValue(0);
    // The quantity field is filtered like the number fields.
    m_miktar->installEventFilter(this);
    quantityLayout->addWidget(m_miktar);
    left->addWidget(quantity);
    left->addStretch(1);
    auto* leftWidget = new QWidget(this);
    leftWidget->setLayout(left);
    // The left half has a fixed width of 340, and the tabs take the rest of the row.
    leftWidget->setFixedWidth(340);
    body->addWidget(leftWidget);

    // right half: the portal panes, created as their tab is first shown
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPageControl1"));
    // Tabs are added in call order: stock balances, equivalents, OEM numbers, earlier purchases.
    auto pane = [this](const QString& name, const QString& caption) {
        auto* p = new BrowserPane(m_pages);
        p->setObjectName(name);
        m_pages->addTab(p, caption);
        return p;
    };
    m_stockBalancesPane
        = pane(QStringLiteral("WebBrowser3"), QStringLiteral("Bu Ürüne Ait Stok Bakiyeleriniz"));
    m_equivalentsPane = pane(QStringLiteral("WebBrowser2"), QStringLiteral("Eşdeger Ürün Karşılıkları"));
    m_oemNumbersPane = pane(QStringLiteral("WebBrowser1"), QStringLiteral("OEM No"));
    m_earlierPurchasesPane
        = pane(QStringLiteral("WebBrowser4"), QStringLiteral("Bu Üründen Daha Önce Alınanlar"));
    body->addWidget(m_pages, 1);
}

Tsiparis_ekle::~Tsiparis_ekle()
{
    // The query is closed before the unique_ptr frees it.
    m_query->close();
}

void Tsiparis_ekle::execute(PageContext page, Basket& basket, const BasketAddItem& item, QWidget* parent)
{
    auto* dialog = new Tsiparis_ekle(page, basket, item, parent);
    // The queued answer is keyed by the stock code. On Ok, FormShow runs directly, so the panes
    // load and m_shown is set as on a real show. The value is then typed and confirmed through
    // tamamExecute. close follows for any answer.
    if (const auto queued = DialogHook::run(*dialog, item.stok_kodu)) {
        if (queued->answer == DialogAnswer::Ok) {
            guarded([dialog] { dialog->FormShow(); });
            dialog->miktar()->setText(queued->value.toString());
            guarded([dialog] { dialog->tamamExecute(); });
        }
        dialog->close();
    }
}

void Tsiparis_ekle::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_shown is set inside FormShow, so a FormShow run by execute also keeps a later show from
    // loading again. It is set at FormShow's start, so even a failed load is not retried.
    if (m_shown)
        return;
    guarded([this] { FormShow(); });
}

void Tsiparis_ekle::FormShow()
{
    m_shown = true;
    m_query->close();
    m_query->clear();
    m_query->setSql(
        basket_add_codes_statement(m_item.paket_stok_id, m_page.session.paket_cari_id, m_stokKodu->text()));
    m_query->open();
    // With no row the panes stay empty, but the focus is still set.
    if (!m_query->isEmpty()) {
        const BasketAddPanes panes
            = basket_add_panes(m_page.session.server_host, m_query->text(QStringLiteral("sonuc")),
                m_query->text(QStringLiteral("cari")), m_query->text(QStringLiteral("grup_id")));
        m_stockBalancesPane->navigate(panes.stockBalances);
        m_equivalentsPane->navigate(panes.equivalents);
        m_oemNumbersPane->navigate(panes.oemNumbers);
        m_earlierPurchasesPane->navigate(panes.earlierPurchases);
    }
    m_query->close();
    m_miktar->setFocus();
    // Selecting all lets the first keystroke replace the initial 0.
    m_miktar->selectAll();
}

bool Tsiparis_ekle::eventFilter(QObject* watched, QEvent* event)
{
    // Any filtered line edit takes part: the number fields, the price and the quantity field if it
    // is one. A plain Enter is consumed.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (is_plain_enter(key)) {
            guarded([this] { tamamExecute(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsiparis_ekle::tamamExecute()
{
    const std::optional<double> typed = m_miktar->value();
    // value_or(0) together with the !typed check sends a non-number and 0 to the same message.
    const double quantity = typed.value_or(0);
    if (!typed || quantity == 0) {
        show_message(QStringLiteral("Miktar Belirtmelisiniz !"));
        m_miktar->setFocus();
        return;
    }
    // The minimum is inclusive. With a minimum of 10, 9 is refused and 10 is accepted.
    if (m_item.minumum_siparis_adedi > quantity) {
        show_message(QStringLiteral("Minumum Adetten Aşağı Olamaz !"));
        m_miktar->setFocus();
        return;
    }
    // a basket whose mirror is in doubt is rebuilt first, so that the walk sees what the
    // server holds
    m_basket->reloadIfInDoubt();
    BasketTable* sepet = m_basket->sepet();
    // The code is trimmed before matching basket lines; a row below 0 means there is no line of
    // this stock.
    const QString code = trim_text(m_stokKodu->text());
    const int row = find_basket_line(*sepet, code);
    if (row >= 0) {
        // The line is focused before the question, and it stays focused even when the answer is
        // no.
        sepet->setCurrentRow(row);
        const BasketLine line = sepet->line(row);
        const double inBasket = line.number(BasketField::miktar);
        if (ask_confirmation(existing_line_question(inBasket, quantity))) {
            // The quantities are added: 4 in the basket plus 6 typed re-prices the line for 10.
            // Declining leaves the line as it was.
            m_basket->reprice_basket_line(line.text(BasketField::stok_kodu), inBasket + quantity);
            m_basket->refresh_basket_totals();
        }
    } else {
        // A new stock goes through fill_basket_line with its mirror row created and the line
        // marked.
        m_basket->fill_basket_line(code, MirrorRow::Create, quantity, 0, -1, SendMark::Marked);
    }
    // Both branches close, including a declined question.
    close();
}
