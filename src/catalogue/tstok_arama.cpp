/*
 * A stock search dialog. Both criteria fields share one SearchKeyFilter that maps Enter, choosing
 * and typed characters. a_sorgulaExecute builds a statement from the two fields, opens it on
 * m_results under a wait frame, moves the rows into the grid model and focuses the first row.
 * a_onaylaExecute emits the focused row's stok_kodu and then closes. choose_stock_code wraps the
 * whole use and returns either the emitted code or the value of a queued Ok answer from
 * DialogHook.
 */
#include "tstok_arama.h"

#include "catalogue/detail_statements.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/filter_fields.h"
#include "common/result_table_model.h"
#include "common/ribbon_bar.h"
#include "common/scoped_wait_frame.h"
#include "common/search_key_filter.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "data/text_utils.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

Tstok_arama::Tstok_arama(Connection& connection, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("Tstok_arama"));
    setWindowTitle(QStringLiteral("Stok Arama"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(644, 535);
    // Centring uses the fixed size set just above; with no primary screen the dialog stays where
    // it was placed.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // a_sorgula carries the F2 shortcut; a_onayla gets none, so it is reached through its button,
    // Enter in the grid or a double click.
    m_aSorgula = add_window_action(this, QStringLiteral("a_sorgula"), QStringLiteral("F1 Ara"),
        QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F2));
    m_aOnayla = add_window_action(
        this, QStringLiteral("a_onayla"), QStringLiteral("F2 Onayla"), QStyle::SP_DialogOkButton, {});
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Çıkış"),
        QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_aSorgula, &QAction::triggered, this, [this] { a_sorgulaExecute(); });
    connect_guarded(m_aOnayla, &QAction::triggered, this, [this] { a_onaylaExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    // quick-access bar and ribbon
    const DialogRibbonFrame frame
        = add_dialog_ribbon_frame(this, { m_aSorgula, m_aOnayla, m_esc }, [this] { escExecute(); });
    frame.ribbon->setToolTip(QStringLiteral("Seçenekler"));
    QVBoxLayout* layout = frame.layout;

    // criteria grid `bilgiler`
    auto* bilgiler = new FilterFields(this);
    SearchKeyFilter::Actions keyActions;
    keyActions.search = [this] {
        // Enter moves to the result grid and searches
        m_grid->setFocus(Qt::OtherFocusReason);
        a_sorgulaExecute();
    };
    keyActions.choose = [this] { a_onaylaExecute(); };
    // Every typed character in the criteria passes through filter_typed_character before it
    // reaches the field.
    keyActions.character = &filter_typed_character;
    auto* keys = new SearchKeyFilter(std::move(keyActions), this);
    m_stokKodu = bilgiler->addField(QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 30, keys);
    m_urunAdi = bilgiler->addField(QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı"), 255, keys);
    layout->addWidget(bilgiler);

    // result grid
    // the rows of `MyQuery1`: stock code and product name
    m_model = new ResultTableModel({ { QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu") },
                                       { QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı") } },
        this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView17"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // The two columns are sized 123 and 499 pixels wide, which fits them inside the dialog's fixed
    // 644-pixel width.
    m_grid->horizontalHeader()->resizeSection(0, 123);
    m_grid->horizontalHeader()->resizeSection(1, 499);
    // Watching the grid lets Enter there reach the same choose action as in the criteria fields.
    keys->watchGrid(m_grid);
    connect_guarded(m_grid, &QAbstractItemView::doubleClicked, this, [this] { a_onaylaExecute(); });
    layout->addWidget(m_grid, 1);

    // The dialog owns the result query and reuses it for every search.
    m_results = std::make_unique<Query>(m_connection);
    m_stokKodu->setFocus();
}

Tstok_arama::~Tstok_arama() = default;

QString Tstok_arama::choose_stock_code(Connection& connection, QWidget* parent)
{
    QString chosen;
    auto* dialog = new Tstok_arama(connection, parent);
    // The signal is emitted before a_onaylaExecute closes the dialog, so the code is written into
    // chosen while this function is still waiting in DialogHook::run.
    QObject::connect(dialog, &Tstok_arama::stockCodeChosen, dialog,
        [&chosen](const QString& stokKodu) { chosen = stokKodu; });
    if (const auto queued = DialogHook::run(*dialog, QString())) {
        // A queued Ok answer sets chosen to its value; any other queued answer leaves chosen as
        // the signal set it, empty if it never fired.
        if (queued->answer == DialogAnswer::Ok)
            chosen = queued->value.toString();
        // With a queued answer no user closed the dialog, so it is closed here, which frees it.
        dialog->close();
    }
    return chosen;
}

int Tstok_arama::resultRowCount() const
{
    return m_model->rowCount();
}

void Tstok_arama::a_sorgulaExecute()
{
    const auto statement = stock_search_statement(m_stokKodu->text(), m_urunAdi->text());
    // When stock_search_statement gives no statement, the previous results and lastStatement stay
    // as they were.
    if (!statement)
        return;
    m_lastStatement = *statement;
    m_results->setSql(*statement);
    {
        // The wait frame covers only the opening of the query, not the move into the model.
        const ScopedWaitFrame wait(m_connection);
        m_results->open();
    }
    // The rows are moved into the model, leaving m_results free for the next search.
    m_model->setResult(m_results->takeResult());
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void Tstok_arama::a_onaylaExecute()
{
    if (m_model->isEmpty())
        return;
    // With no current index, row() is -1 and becomes 0, so the first row is chosen.
    const int row = qMax(0, m_grid->currentIndex().row());
    emit stockCodeChosen(m_model->text(row, QStringLiteral("stok_kodu")));
    // Closing comes after the signal, so listeners get the code before the dialog is freed.
    close();
}

void Tstok_arama::escExecute()
{
    close();
}
