/*
 * Shows a past order's lines at today's prices and moves the ticked ones into the basket.
 * execute() builds the dialog and runs lookUp() before handing it to DialogHook. lookUp() fills
 * the preview with each code's current basket quantity and writes the header. The add button runs
 * addToBasket with a progress callback built over m_stopRequested, and setAdding() locks the table
 * meanwhile; closing during an add only asks for a stop. The summary bar is redrawn on every tick
 * change.
 */
#include "basket/reorder_dialog.h"

#include "basket/basket.h"
#include "basket/basket_entry.h"
#include "basket/basket_table.h"
#include "basket/order_delegates.h"
#include "basket/reorder_preview.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ReorderDialog::ReorderDialog(PageContext page, Basket* basket, const OrderSummary& order, QWidget* parent)
    : QDialog(parent)
    , m_basket(basket)
    , m_order(order)
    , m_preview(new ReorderPreview(page.connection, this))
{
    setObjectName(QStringLiteral("sepete_aktar"));
    setWindowTitle(QStringLiteral("Sepete Aktar - Sipariş No %1").arg(order.artis));
    resize(1400, 560);
    auto* layout = new QVBoxLayout(this);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("baslik"));
    m_header->setWordWrap(true);
    layout->addWidget(m_header);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("onizleme"));
    m_table->setModel(m_preview);
    m_table->setItemDelegateForColumn(ReorderPreview::DurumColumn, new ToneDelegate(m_table));
    m_table->setItemDelegateForColumn(ReorderPreview::YeniFiyatColumn, new PriceChangeDelegate(m_table));
    m_table->setItemDelegateForColumn(ReorderPreview::FarkColumn, new PriceChangeDelegate(m_table));
    set_up_basket_preview(m_table, QAbstractItemView::NoEditTriggers, ReorderPreview::UrunColumn);
    m_table->setColumnWidth(ReorderPreview::EkleColumn, 40);
    m_table->setColumnWidth(ReorderPreview::KodColumn, 115);
    m_table->setColumnWidth(ReorderPreview::TedarikciColumn, 90);
    m_table->setColumnWidth(ReorderPreview::MiktarColumn, 50);
    m_table->setColumnWidth(ReorderPreview::StokColumn, 110);
    m_table->setColumnWidth(ReorderPreview::EskiFiyatColumn, 135);
    m_table->setColumnWidth(ReorderPreview::YeniFiyatColumn, 120);
    m_table->setColumnWidth(ReorderPreview::FarkColumn, 80);
    m_table->setColumnWidth(ReorderPreview::TutarColumn, 155);
    m_table->setColumnWidth(ReorderPreview::DurumColumn, 240);
    layout->addWidget(m_table, 1);

    m_bar = add_basket_add_bar(this, layout, QStringLiteral("F2 Sepete Aktar"), QStringLiteral("Esc Kapat"));

    connect_guarded(m_bar.add, &QPushButton::clicked, this, [this] { sepeteAktarClick(); });
    // Only raises the flag that sepeteAktarClick hands to basket_add_progress; the add itself
    // decides where it stops.
    connect(m_bar.stop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    connect(m_bar.close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_preview, &ReorderPreview::tickedChanged, this, [this] { showSummary(); });
    // Fills the summary bar once at construction; after that only tickedChanged refreshes it.
    showSummary();
}

ReorderDialog::~ReorderDialog() = default;

void ReorderDialog::execute(PageContext page, Basket* basket, const OrderSummary& order,
    const QList<OrderLine>& lines, QWidget* parent)
{
    ReorderDialog dialog(page, basket, order, parent);
    // The lookup runs before the dialog opens, so the header text given to DialogHook is already
    // written.
    dialog.lookUp(lines);
    DialogHook::run(dialog, dialog.baslik()->text());
}

void ReorderDialog::lookUp(const QList<OrderLine>& lines)
{
    // a basket whose mirror is in doubt is rebuilt first, so that "already in the basket"
    // speaks of what the server holds
    m_basket->reloadIfInDoubt();
    const BasketTable* sepet = m_basket->sepet();
    // Gives the quantity of the code's basket line, or 0 when the code is not in the basket; sepet
    // is captured as a pointer and must stay valid while the lookup runs.
    m_preview->lookUp(lines, m_basket->session(), [sepet](const QString& code) {
        const int line = find_basket_line(*sepet, code);
        return line >= 0 ? sepet->line(line).number(BasketField::miktar) : 0.0;
    });
    QStringList parts;
    parts << QStringLiteral("Sipariş No %1 (%2): %3 satır bugünkü fiyatlarla")
                 .arg(m_order.artis)
                 .arg(m_order.tarih.toString(QStringLiteral("dd.MM.yyyy")))
                 .arg(m_preview->rowCount());
    // The header is built from parts joined by "; " with a closing period: with 3 changed prices
    // and 1 item no longer sold it has three parts, and with none changed the second part says so
    // while the third is left out.
    const int changed = m_preview->priceChangedCount();
    parts << (changed > 0 ? QStringLiteral("%1 satırın fiyatı sipariş tarihinden beri değişti").arg(changed)
                          : QStringLiteral("fiyatı değişen satır yok"));
    if (const int gone = m_preview->notSoldCount(); gone > 0)
        parts << QStringLiteral("%1 ürün artık satılmıyor, eklenmeyecek").arg(gone);
    m_header->setText(parts.join(QStringLiteral("; ")) + QLatin1Char('.'));
}

void ReorderDialog::sepeteAktarClick()
{
    // Ignores a click that arrives while an add is already running.
    if (m_adding)
        return;
    if (m_preview->rows()->tickedCount() == 0) {
        show_message(QStringLiteral("Sepete aktarılacak satır seçilmedi !"));
        return;
    }
    // Cleared for each add, so a stop asked for during an earlier add does not end this one at
    // once.
    m_stopRequested = false;
    setAdding(true);
    PartsListImport::AddSummary summary;
    try {
        // If addToBasket throws, the dialog is unlocked before the exception goes on, so the table
        // and bar are not left in the adding state.
        summary = m_preview->addToBasket(*m_basket, basket_add_progress(m_bar, m_stopRequested));
    } catch (...) {
        setAdding(false);
        throw;
    }
    setAdding(false);
    show_message(basket_add_message(summary, QStringLiteral("%1 satır eklenmedi")));
}

void ReorderDialog::setAdding(bool adding)
{
    m_adding = adding;
    show_basket_adding(m_bar, adding);
    m_table->setEnabled(!adding);
}

void ReorderDialog::reject()
{
    // Esc or closing during an add only asks the add to stop; the dialog stays open until it
    // returns.
    if (m_adding) {
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

void ReorderDialog::showSummary()
{
    // The Turkish locale writes the total with comma decimals and dot grouping: 1234.5 becomes
    // 1.234,50.
    const QLocale turkish(QLocale::Turkish);
    m_bar.summary->setText(QStringLiteral("%1 satır; %2 satır sepete aktarılacak, toplam %3 TL (Kdv dahil)")
                               .arg(m_preview->rowCount())
                               .arg(m_preview->rows()->tickedCount())
                               .arg(turkish.toString(m_preview->rows()->tickedTotal(), 'f', 2)));
}
