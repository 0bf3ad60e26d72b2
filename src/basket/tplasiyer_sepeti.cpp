/*
 * Lists, in a non-modal window, the customers whose basket the sales representative filled, and
 * hands the chosen one to the opener. The first show runs a_listeleExecute, which reads the list
 * into a ResultTableModel shown by a read-only grid. tamamExecute looks up the focused row's code,
 * emits customerChosen with the customer's artis and closes. One Query serves both the listing and
 * the lookup, so each use closes it before setting new SQL.
 */
#include "tplasiyer_sepeti.h"

#include "basket/dealer_list_statements.h"
#include "common/failure_funnel.h"
#include "common/result_table_model.h"
#include "common/ribbon_bar.h"
#include "common/scoped_wait_frame.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "data/result_set.h"
#include "session/session_state.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The window's own table `sepet`: customer code (20 characters) and title (100).
QList<ResultTableColumn> customerColumns()
{
    // cut(n) builds a column reader that keeps the first n characters of the field's text. For
    // example, a 25-character code shows its first 20.
    const auto cut = [](int length) {
        return [length](const ResultSet& result, int row, int field) {
            return QVariant(result.text(row, field).left(length));
        };
    };
    // Column 0 is the code and column 1 the title; cariKodu and unvani read them by these
    // positions.
    return { { QStringLiteral("cari_kodu"), QStringLiteral("Kodu"), cut(20) },
        { QStringLiteral("unvani"), QStringLiteral("Ünvanı"), cut(100) } };
}

} // namespace

Tplasiyer_sepeti::Tplasiyer_sepeti(PageContext page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("Tplasiyer_sepeti"));
    setWindowTitle(QStringLiteral("Velmora Yazılım Sistemleri"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Not modal, and shown by open_window without waiting, so the result reaches the opener only
    // through customerChosen.
    setModal(false);
    resize(620, 480);

    m_aListele = add_window_action(this, QStringLiteral("a_listele"), QStringLiteral("F1 Listele"),
        QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F1));
    m_tamam = add_window_action(this, QStringLiteral("tamam"), QStringLiteral("F2 İşleme Al"),
        QStyle::SP_DialogOkButton, QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_aListele, &QAction::triggered, this, [this] { a_listeleExecute(); });
    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Sepetteki Müşteri Listesi"), this);
    title->setObjectName(QStringLiteral("ribbon_baslik"));
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    // The same three actions serve the ribbon buttons and their shortcuts.
    for (QAction* a : { m_aListele, m_tamam, m_esc })
        ribbon->addLargeButton(a);
    layout->addWidget(ribbon);

    m_table = new ResultTableModel(customerColumns(), this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->setModel(m_table);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    // The code column gets a fixed width, and the title column stretches over the rest.
    m_grid->horizontalHeader()->resizeSection(0, 130);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The filter turns Enter in the grid into F2 (see eventFilter).
    m_grid->installEventFilter(this);
    connect_guarded(m_grid, &QAbstractItemView::doubleClicked, this, [this] { tamamExecute(); });
    layout->addWidget(m_grid, 1);

    // One query for the window's lifetime, on the page's connection.
    m_query = std::make_unique<Query>(m_page.connection);
}

Tplasiyer_sepeti::~Tplasiyer_sepeti() = default;

Tplasiyer_sepeti* Tplasiyer_sepeti::open_window(PageContext page, QWidget* parent)
{
    // The pointer is valid only until the window closes, since closing frees it.
    auto* window = new Tplasiyer_sepeti(page, parent);
    window->show();
    return window;
}

int Tplasiyer_sepeti::rowCount() const
{
    return m_table->rowCount();
}

QString Tplasiyer_sepeti::cariKodu(int row) const
{
    // This reads the display value, so the code has already been cut to 20 characters when
    // tamamExecute looks it up.
    return m_table->data(m_table->index(row, 0)).toString();
}

QString Tplasiyer_sepeti::unvani(int row) const
{
    return m_table->data(m_table->index(row, 1)).toString();
}

void Tplasiyer_sepeti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show lists. A later show keeps the rows until F1.
    if (m_listedOnShow)
        return;
    m_listedOnShow = true;
    guarded([this] { a_listeleExecute(); });
}

void Tplasiyer_sepeti::a_listeleExecute()
{
    // The model gets no result while the query runs, and gets the new one only after the wait
    // frame's block has ended.
    m_table->setResult(nullptr);
    {
        const ScopedWaitFrame wait(m_page.connection);
        m_query->close();
        // The listing is built from the session's plasiyer_giris_kodu.
        m_query->setSql(sales_rep_basket_customers_statement(m_page.session.plasiyer_giris_kodu));
        m_query->open();
    }
    m_table->setResult(m_query->takeResult());
    if (m_table->rowCount() > 0)
        m_grid->setCurrentIndex(m_table->index(0, 0));
}

void Tplasiyer_sepeti::tamamExecute()
{
    if (m_table->rowCount() == 0)
        return;
    // With no current index the row is -1, and qMax makes it 0. Example: nothing focused takes the
    // first customer.
    const int row = qMax(0, m_grid->currentIndex().row());
    m_query->close();
    m_query->setSql(customer_by_code_statement(cariKodu(row)));
    m_query->open();
    if (m_query->isEmpty()) {
        // the customer is gone: everything stays as it is
        m_query->close();
        return;
    }
    // artis is read before the query is closed.
    const qint64 artis = m_query->integer(QStringLiteral("artis"));
    m_query->close();

    // The signal goes out before close, while the window is still alive.
    emit customerChosen(artis);
    close();
}

void Tplasiyer_sepeti::escExecute()
{
    close();
}

void Tplasiyer_sepeti::keyPressEvent(QKeyEvent* event)
{
    // Escape that reaches the window closes it here instead of going through QDialog's own key
    // handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Tplasiyer_sepeti::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A plain Enter is consumed before the grid acts on it.
        if (is_plain_enter(key)) {
            guarded([this] { tamamExecute(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
