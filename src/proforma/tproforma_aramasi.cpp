/*
 * A modal-style search dialog that lists the current package customer's proformas and returns the
 * number of the chosen one. The four filter fields are read into a ProformaSearchFilter. F1, or
 * the search key in a field, runs the search statement on m_results and hands its result to the
 * model behind a ValueFilterProxy. F2, a double-click or the choose key emits proformaChosen with
 * the current row's artis and closes the dialog. choose() creates the dialog, collects that signal
 * or a queued DialogHook answer, and returns -1 when nothing was chosen.
 */
#include "tproforma_aramasi.h"

#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/filter_button_header.h"
#include "common/grid_export.h"
#include "common/grid_navigator.h"
#include "common/ribbon_bar.h"
#include "common/scoped_wait_frame.h"
#include "common/search_key_filter.h"
#include "common/value_filter_proxy.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "proforma/proforma_key_filter.h"
#include "proforma/proforma_search_columns.h"
#include "session/session_state.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

Tproforma_aramasi::Tproforma_aramasi(PageContext page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("Tproforma_aramasi"));
    setWindowTitle(QStringLiteral("Dervani"));
    // The dialog deletes itself once closed, so choose() never deletes the instance it creates
    // with new.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);
    // Centres the 900x560 window on the primary screen's available area, when there is one.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    // Each button is a named window action, so action(name) can find it later. connect_guarded
    // wraps the handler of each trigger.
    auto add = [this, ribbon](const QString& name, const QString& caption, QStyle::StandardPixmap icon,
                   const QKeySequence& key, std::function<void()> run) {
        QAction* a = add_window_action(this, name, caption, icon, key);
        ribbon->addLargeButton(a);
        connect_guarded(a, &QAction::triggered, this, [run] { run(); });
    };
    add(QStringLiteral("filtrele"), QStringLiteral("F1 Listele"), QStyle::SP_FileDialogContentsView,
        QKeySequence(Qt::Key_F1), [this] { filtreleExecute(); });
    add(QStringLiteral("tamam"), QStringLiteral("F2 Tamam"), QStyle::SP_DialogOkButton,
        QKeySequence(Qt::Key_F2), [this] { tamamExecute(); });
    add(QStringLiteral("excel"), QStringLiteral("Excel Kaydet"), QStyle::SP_DialogSaveButton, {},
        [this] { export_grid_to_excel(m_grid, m_page.connection); });
    add(QStringLiteral("text"), QStringLiteral("Text Kaydet"), QStyle::SP_DialogSaveButton, {},
        [this] { export_grid_to_text(m_grid, m_page.connection); });
    add(QStringLiteral("html"), QStringLiteral("Html Kaydet"), QStyle::SP_DialogSaveButton, {},
        [this] { export_grid_to_html(m_grid, m_page.connection); });
    add(QStringLiteral("Xml"), QStringLiteral("Xml Kaydet"), QStyle::SP_DialogSaveButton, {},
        [this] { export_grid_to_xml(m_grid, m_page.connection); });
    add(QStringLiteral("esc"), QStringLiteral("Esc Çıkış"), QStyle::SP_DialogCloseButton,
        QKeySequence(Qt::Key_Escape), [this] { close(); });
    layout->addWidget(ribbon);

    // the filter grid
    auto* filtreleme = new QWidget(this);
    filtreleme->setObjectName(QStringLiteral("filtreleme"));
    auto* rows = new QGridLayout(filtreleme);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setVerticalSpacing(1);
    SearchKeyFilter::Actions keyActions;
    keyActions.search = [this] { filtreleExecute(); };
    keyActions.choose = [this] { tamamExecute(); };
    keyActions.character = &proforma_filter_character;
    // the arrow keys walk the fields; Down from the last goes to the list
    keyActions.fieldKey = [this](QLineEdit* edit, QKeyEvent* key) {
        // Down moves to the next field, and from Kayıt No it moves into the list. Up stops at Cari
        // Kodu. Returning true consumes the arrow key in every case.
        if (key->key() == Qt::Key_Down) {
            if (edit == m_kayitNo)
                m_grid->setFocus(Qt::OtherFocusReason);
            else
                focusNextChild();
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            if (edit != m_cariKodu)
                focusPreviousChild();
            return true;
        }
        return false;
    };
    auto* keys = new SearchKeyFilter(std::move(keyActions), this);
    // Builds one label-and-edit row of the filter grid. Every edit shares the same key filter,
    // which is what gives it the search and choose keys.
    auto row = [&](int r, const QString& name, const QString& caption, int maxLength) {
        auto* label = new QLabel(caption, filtreleme);
        label->setMinimumWidth(109);
        auto* edit = new QLineEdit(filtreleme);
        edit->setObjectName(name);
        edit->setMaxLength(maxLength);
        edit->installEventFilter(keys);
        rows->addWidget(label, r, 0);
        rows->addWidget(edit, r, 1);
        return edit;
    };
    m_cariKodu = row(0, QStringLiteral("cari_kodu"), QStringLiteral("Cari Kodu"), 50);
    m_unvani = row(1, QStringLiteral("unvani"), QStringLiteral("Ünvanı"), 255);
    m_plaka = row(2, QStringLiteral("plaka"), QStringLiteral("Plaka"), 20);
    m_kayitNo = row(3, QStringLiteral("kayit_no"), QStringLiteral("Kayıt No"), 11);
    for (QLineEdit* e : { m_cariKodu, m_unvani, m_plaka })
        keep_upper_case(e);
    // Allows an optional minus sign followed by digits, so text such as "-" or "" can still be
    // typed and later reads as no filter.
    m_kayitNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), m_kayitNo));
    // Starts at -1, the value that proforma_search_statement treats as having no number condition.
    m_kayitNo->setText(QStringLiteral("-1"));
    layout->addWidget(filtreleme);

    // the list
    m_model = new ResultTableModel(proforma_search_columns(), this);
    m_proxy = new ValueFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_header = new FilterButtonHeader(m_proxy, m_grid);
    m_grid->setHorizontalHeader(m_header);
    m_grid->setModel(m_proxy);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    keys->watchGrid(m_grid);
    // the column chooser: the header's popup shows and hides columns
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("column_chooser"));
            // Rebuilt on each request from the current hidden state of every model column, so the
            // check marks always reflect what is shown.
            for (int c = 0; c < m_model->columnCount(); ++c) {
                QAction* a = menu.addAction(m_model->headerData(c, Qt::Horizontal).toString());
                a->setCheckable(true);
                a->setChecked(!m_grid->isColumnHidden(c));
                connect(a, &QAction::toggled, this, [this, c](bool on) { m_grid->setColumnHidden(c, !on); });
            }
            menu.exec(m_grid->horizontalHeader()->mapToGlobal(pos));
        });
    connect_guarded(m_grid, &QAbstractItemView::doubleClicked, this, [this] { tamamExecute(); });
    layout->addWidget(m_grid, 1);
    m_navigator = new GridNavigator(m_grid, m_proxy, this);
    layout->addWidget(m_navigator);

    // Created once and reused by every search. closeEvent closes it.
    m_results = std::make_unique<Query>(m_page.connection);
    m_cariKodu->setFocus();
}

Tproforma_aramasi::~Tproforma_aramasi() = default;

qint64 Tproforma_aramasi::choose(PageContext page, QWidget* parent)
{
    qint64 chosen = -1;
    auto* dialog = new Tproforma_aramasi(page, parent);
    QObject::connect(
        dialog, &Tproforma_aramasi::proformaChosen, dialog, [&chosen](qint64 artis) { chosen = artis; });
    if (const auto queued = DialogHook::run(*dialog, QString())) {
        // When the hook supplies an answer, an Ok answer overrides whatever the signal set.
        if (queued->answer == DialogAnswer::Ok)
            chosen = queued->value.toLongLong();
        dialog->close();
    }
    return chosen;
}

QAction* Tproforma_aramasi::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

ProformaSearchFilter Tproforma_aramasi::filter() const
{
    ProformaSearchFilter f;
    f.cari_kodu = m_cariKodu->text();
    f.unvani = m_unvani->text();
    f.plaka = m_plaka->text();
    bool ok = false;
    const qint64 number = m_kayitNo->text().trimmed().toLongLong(&ok);
    // A failed parse, for example an empty field or a lone "-", falls back to -1. "-5" parses, but
    // as a negative number it still adds no condition.
    f.kayit_no = ok ? number : -1;
    return f;
}

void Tproforma_aramasi::filtreleExecute()
{
    m_lastStatement = proforma_search_statement(filter(), m_page.session.paket_cari_id);
    // Closes the previous result before the new statement is set on the same query.
    m_results->close();
    m_results->setSql(m_lastStatement);
    {
        const ScopedWaitFrame wait(m_page.connection);
        m_results->open();
    }
    // Clearing the value filters first stops filters chosen on the old list from hiding rows of
    // the new one.
    m_proxy->clearFilters();
    m_model->setResult(m_results->takeResult());
    m_grid->setFocus();
    // Selects the first row when there is one, so F2 right after a search picks it.
    if (m_proxy->rowCount() > 0)
        m_grid->setCurrentIndex(m_proxy->index(0, 0));
}

void Tproforma_aramasi::tamamExecute()
{
    // Does nothing before a search has run or when the proxy shows no rows.
    if (!m_model->isOpen() || m_proxy->rowCount() == 0)
        return;
    // Without a current row, the first visible row is used.
    const QModelIndex current
        = m_grid->currentIndex().isValid() ? m_grid->currentIndex() : m_proxy->index(0, 0);
    // The proxy row is mapped to the model row because filtering changes row positions. A missing
    // artis value yields -1.
    emit proformaChosen(m_model->integer(m_proxy->mapToSource(current).row(), QStringLiteral("artis"), -1));
    close();
}

void Tproforma_aramasi::keyPressEvent(QKeyEvent* event)
{
    // Alt+F4 is accepted and swallowed, so it does not close the dialog.
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tproforma_aramasi::closeEvent(QCloseEvent* event)
{
    m_results->close();
    QDialog::closeEvent(event);
}
