/*
 * Runs the "Siparişlerim" window: a filter row and a ribbon above a grid of orders, and under it a
 * grid of the focused order's lines. listeleExecute stores the filter in m_listed and loads the
 * first page; dahaFazlaClick appends the next page using that same stored filter and the last
 * order as its key. Changing the current row calls showOrder, which loads the lines of that order
 * into OrderLinesModel; transferring to the basket, printing and the status text all read the
 * focused order and those loaded lines. Every handler reached from an action, signal or menu is
 * wrapped by connect_guarded or guarded.
 */
#include "basket/order_history_dialog.h"

#include "basket/basket.h"
#include "basket/order_delegates.h"
#include "basket/order_history_model.h"
#include "basket/reorder_dialog.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/grid_export.h"
#include "common/ribbon_bar.h"
#include "common/window_actions.h"
#include "session/session_state.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QTableView* newGrid(QWidget* parent, const QString& name)
{
    // Every grid here is read-only, selects whole rows one at a time, and has a hidden row header
    // and 22-pixel rows.
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setWordWrap(false);
    return grid;
}

} // namespace

OrderHistoryDialog::OrderHistoryDialog(PageContext page, Basket* basket, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_basket(basket)
    , m_cariArtis(page.session.cari_artis)
    , m_customer(page.session.cari_kodu + QStringLiteral(" - ") + page.session.unvani)
    , m_orders(new OrderListModel(this))
    , m_lines(new OrderLinesModel(this))
{
    setObjectName(QStringLiteral("siparislerim"));
    setWindowTitle(QStringLiteral("Siparişlerim - %1").arg(m_customer));
    resize(1240, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);

    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("Siparişlerim"));
    const auto action = [&](const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                            const QKeySequence& key, std::function<void()> run) {
        // Each ribbon button is a window action with its own shortcut. run is captured by value
        // because the std::function argument does not outlive this lambda call.
        QAction* a = add_window_action(this, name, caption, icon, key);
        connect_guarded(a, &QAction::triggered, this, [run] { run(); });
        ribbon->addLargeButton(a);
        return a;
    };
    action(QStringLiteral("listele"), QStringLiteral("F1 Listele"), QStyle::SP_BrowserReload,
        QKeySequence(Qt::Key_F1), [this] { listeleExecute(); });
    action(QStringLiteral("sepete_aktar"), QStringLiteral("F2 Sepete Aktar"), QStyle::SP_DialogApplyButton,
        QKeySequence(Qt::Key_F2), [this] { sepeteAktarExecute(); });
    action(QStringLiteral("yazdir"), QStringLiteral("Yazdır"), QStyle::SP_FileDialogDetailedView,
        QKeySequence(Qt::CTRL | Qt::Key_P), [this] { yazdirExecute(); });
    action(QStringLiteral("excel"), QStringLiteral("Listeyi Excel'e Kaydet"),
        QStyle::SP_FileDialogContentsView, {},
        [this] { export_grid_to_excel(m_orderGrid, m_page.connection); });
    action(QStringLiteral("esc"), QStringLiteral("Esc Çıkış"), QStyle::SP_DialogCloseButton,
        QKeySequence(Qt::Key_Escape), [this] { reject(); });
    layout->addWidget(ribbon);

    auto* filters = new QHBoxLayout;
    m_useDates = new QCheckBox(QStringLiteral("Tarih Aralığı"), this);
    m_useDates->setObjectName(QStringLiteral("tarih_araligi"));
    // The date edits start three months back and today, and stay disabled until "Tarih Aralığı" is
    // ticked; filter() ignores them while it is unticked.
    m_from = new QDateEdit(QDate::currentDate().addMonths(-3), this);
    m_from->setObjectName(QStringLiteral("baslangic"));
    m_to = new QDateEdit(QDate::currentDate(), this);
    m_to->setObjectName(QStringLiteral("bitis"));
    for (QDateEdit* d : { m_from, m_to }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->setEnabled(false);
    }
    connect(m_useDates, &QCheckBox::toggled, this, [this](bool on) {
        m_from->setEnabled(on);
        m_to->setEnabled(on);
    });
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("aranan"));
    m_text->setPlaceholderText(QStringLiteral("satırlarında geçen stok kodu ya da ürün adı"));
    m_text->setClearButtonEnabled(true);
    m_text->setMaxLength(60);
    // Pressing Enter in the text field lists again, just like F1.
    connect_guarded(m_text, &QLineEdit::returnPressed, this, [this] { listeleExecute(); });
    filters->addWidget(m_useDates);
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("-"), this));
    filters->addWidget(m_to);
    filters->addSpacing(16);
    filters->addWidget(new QLabel(QStringLiteral("Stok Kodu / Ürün Adı:"), this));
    filters->addWidget(m_text, 1);
    layout->addLayout(filters);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    m_orderGrid = newGrid(top, QStringLiteral("siparisler"));
    m_orderGrid->setModel(m_orders);
    // Only the state column gets OrderStateDelegate, which colours the order's state.
    m_orderGrid->setItemDelegateForColumn(OrderListModel::DurumColumn, new OrderStateDelegate(m_orderGrid));
    // This array must hold at least OrderListModel::ColumnCount widths, because the loop indexes
    // it by column. The same holds for lineWidths and OrderLinesModel::ColumnCount.
    const int orderWidths[] = { 120, 80, 50, 110, 95, 95, 110, 110, 150, 200 };
    for (int c = 0; c < OrderListModel::ColumnCount; ++c)
        m_orderGrid->setColumnWidth(c, orderWidths[c]);
    m_orderGrid->horizontalHeader()->setStretchLastSection(true);
    topLayout->addWidget(m_orderGrid, 1);
    auto* pageRow = new QHBoxLayout;
    m_status = new QLabel(top);
    m_status->setObjectName(QStringLiteral("durum"));
    pageRow->addWidget(m_status, 1);
    m_more = new QPushButton(QStringLiteral("Daha Fazla"), top);
    m_more->setObjectName(QStringLiteral("daha_fazla"));
    m_more->setAutoDefault(false);
    m_more->setVisible(false);
    pageRow->addWidget(m_more);
    topLayout->addLayout(pageRow);

    auto* bottom = new QWidget(splitter);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    m_linesCaption = new QLabel(bottom);
    m_linesCaption->setObjectName(QStringLiteral("satir_basligi"));
    QFont bold = m_linesCaption->font();
    bold.setBold(true);
    m_linesCaption->setFont(bold);
    bottomLayout->addWidget(m_linesCaption);
    m_lineGrid = newGrid(bottom, QStringLiteral("satirlar"));
    m_lineGrid->setModel(m_lines);
    const int lineWidths[] = { 40, 130, 330, 110, 105, 115, 170, 150 };
    for (int c = 0; c < OrderLinesModel::ColumnCount; ++c)
        m_lineGrid->setColumnWidth(c, lineWidths[c]);
    m_lineGrid->horizontalHeader()->setSectionResizeMode(OrderLinesModel::UrunColumn, QHeaderView::Stretch);
    bottomLayout->addWidget(m_lineGrid, 1);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    addExportMenu(m_orderGrid);
    addExportMenu(m_lineGrid);

    connect_guarded(m_more, &QPushButton::clicked, this, [this] { dahaFazlaClick(); });
    // Moving the current row, whether by keyboard, mouse or setCurrentIndex in listeleExecute,
    // loads that order's lines.
    connect(m_orderGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { guarded([&] { showOrder(current.row()); }); });
    // Ticking lines changes the status text, which explains what "Sepete Aktar" will transfer.
    connect(m_lines, &OrderLinesModel::tickedChanged, this, [this] { showStatus(); });
    // Called here so the label and the "Daha Fazla" button are set before anything is listed.
    showStatus();
}

OrderHistoryDialog::~OrderHistoryDialog() = default;

void OrderHistoryDialog::execute(PageContext page, Basket* basket, QWidget* parent)
{
    // A cari_artis of 0 means no customer is chosen; the window then does not open at all.
    if (page.session.cari_artis == 0) {
        show_message(QStringLiteral("Önce bir bayi seçiniz !"));
        return;
    }
    OrderHistoryDialog dialog(page, basket, parent);
    // Lists before the window is shown, so it opens with the first page and the first order's
    // lines already loaded.
    dialog.listeleExecute();
    DialogHook::run(dialog, dialog.windowTitle());
}

OrderHistoryFilter OrderHistoryDialog::filter() const
{
    OrderHistoryFilter f;
    if (m_useDates->isChecked()) {
        // A reversed range is put in order: if the start date is later than the end date, the two
        // are swapped.
        f.from = qMin(m_from->date(), m_to->date());
        f.to = qMax(m_from->date(), m_to->date());
    }
    f.text = m_text->text().trimmed();
    return f;
}

void OrderHistoryDialog::listeleExecute()
{
    // The filter is stored so that later "Daha Fazla" pages use the criteria of the list on
    // screen, even if the fields have been edited since.
    m_listed = filter();
    // The old lines are cleared before the new list arrives, so that lines from the previous list
    // are never shown.
    m_lines->clear();
    m_orders->setRows(fetch_order_page(m_page.connection, m_cariArtis, m_listed, nullptr, &m_hasMore));
    showStatus();
    if (m_orders->rowCount() > 0) {
        m_orderGrid->setCurrentIndex(m_orders->index(0, 0));
        m_orderGrid->setFocus();
    } else {
        // With no orders there is no row change to trigger showOrder, so it is called with -1 to
        // clear the lines and set the caption.
        showOrder(-1);
    }
}

void OrderHistoryDialog::dahaFazlaClick()
{
    // Does nothing when no page follows or the list is empty, because an empty list offers no key
    // to continue from.
    if (!m_hasMore || m_orders->rows().isEmpty())
        return;
    // A copy of the last order serves as the page key, so the key does not rely on the model's own
    // storage.
    const OrderSummary last = m_orders->rows().constLast();
    m_orders->appendRows(fetch_order_page(m_page.connection, m_cariArtis, m_listed, &last, &m_hasMore));
    showStatus();
}

void OrderHistoryDialog::showOrder(int row)
{
    const OrderSummary* order = m_orders->order(row);
    if (!order) {
        m_lines->clear();
        m_linesCaption->setText(QStringLiteral("Sipariş seçilmedi"));
        return;
    }
    // The lines are read again only when a different order gets focus; focusing the same order
    // again keeps the lines already loaded and sends no statement.
    if (m_lines->siparisArtis() != order->artis)
        m_lines->setLines(order->artis, fetch_order_lines(m_page.connection, order->artis));
    m_linesCaption->setText(QStringLiteral("Sipariş No %1 satırları (%2, %3)")
                                .arg(order->artis)
                                .arg(order->tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                    order_state_text(order->state, order->onayDurumu)));
    // The line count has changed, so the status's hint about "Sepete Aktar" is updated.
    showStatus();
}

void OrderHistoryDialog::showStatus()
{
    // The "Daha Fazla" hint is added only while another page follows.
    QString text = m_orders->rowCount() == 0
        ? QStringLiteral("Bu ölçütlere uyan sipariş yok.")
        : QStringLiteral("%1 sipariş gösteriliyor%2.")
              .arg(m_orders->rowCount())
              .arg(m_hasMore ? QStringLiteral(", daha eskileri için \"Daha Fazla\"") : QString());
    // The transfer hint appears only when lines are loaded, and it depends on whether any line is
    // ticked.
    if (m_lines->rowCount() > 0)
        text += m_lines->tickedCount() > 0
            ? QStringLiteral(" \"Sepete Aktar\" işaretli %1 satırı aktarır.").arg(m_lines->tickedCount())
            : QStringLiteral(" \"Sepete Aktar\" siparişin bütün satırlarını aktarır; bir kısmı için "
                             "satırları işaretleyin.");
    m_status->setText(text);
    m_more->setVisible(m_hasMore);
}

void OrderHistoryDialog::sepeteAktarExecute()
{
    const OrderSummary* order = m_orders->order(m_orderGrid->currentIndex().row());
    const QList<OrderLine> lines = m_lines->linesToReorder();
    // Also reached for an order with no lines, such as a special order, or when no row is current.
    if (!order || lines.isEmpty()) {
        show_message(QStringLiteral("Sepete aktarılacak satır yok !"));
        return;
    }
    // The chosen lines go to the reorder preview, which places them into the basket.
    ReorderDialog::execute(m_page, m_basket, *order, lines, this);
}

void OrderHistoryDialog::printOrder(QPrinter& printer) const
{
    // Prints the lines in m_lines, which showOrder loaded for this same current row.
    const OrderSummary* order = m_orders->order(m_orderGrid->currentIndex().row());
    if (!order)
        return;
    QTextDocument document;
    document.setHtml(order_print_html(*order, m_lines->lines(), m_customer));
    document.print(&printer);
}

void OrderHistoryDialog::yazdirExecute()
{
    const OrderSummary* order = m_orders->order(m_orderGrid->currentIndex().row());
    if (!order) {
        show_message(QStringLiteral("Yazdırılacak sipariş seçilmedi !"));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Sipariş %1").arg(order->artis));
    // The preview asks for its pages through paintRequested, and each request renders the document
    // again through printOrder.
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("siparis_yazdir"));
    preview.setWindowTitle(QStringLiteral("Sipariş No %1 - Yazdır").arg(order->artis));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
        [this](QPrinter* p) { guarded([&] { printOrder(*p); }); });
    DialogHook::run(preview, preview.windowTitle());
}

void OrderHistoryDialog::addExportMenu(QTableView* grid)
{
    // The menu is built anew on each request, on the stack, and exec blocks until it closes.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        QMenu menu(this);
        const auto item = [&](const QString& caption, void (*run)(QAbstractItemView*, Connection&)) {
            QAction* a = menu.addAction(caption);
            connect_guarded(
                a, &QAction::triggered, this, [this, grid, run] { run(grid, m_page.connection); });
        };
        item(QStringLiteral("Excel Olarak Kaydet"), &export_grid_to_excel);
        item(QStringLiteral("Text Olarak Kaydet"), &export_grid_to_text);
        item(QStringLiteral("XML Olarak Kaydet"), &export_grid_to_xml);
        item(QStringLiteral("HTML Olarak Kaydet"), &export_grid_to_html);
        // Only the line grid has ticks, so the "tick all" and "untick all" items are added just
        // for it.
        if (grid == m_lineGrid) {
            menu.addSeparator();
            connect(menu.addAction(QStringLiteral("Tümünü İşaretle")), &QAction::triggered, this,
                [this] { m_lines->setAllTicked(true); });
            connect(menu.addAction(QStringLiteral("İşaretleri Kaldır")), &QAction::triggered, this,
                [this] { m_lines->setAllTicked(false); });
        }
        menu.exec(grid->viewport()->mapToGlobal(at));
    });
}
