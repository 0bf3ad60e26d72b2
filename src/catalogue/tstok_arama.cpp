#include "tstok_arama.h"

#include "common/tbekle.h"
#include "catalogue/detail_statements.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/filter_fields.h"
#include "common/ribbon_bar.h"
#include "common/window_actions.h"
#include "data/text_utils.h"
#include "data/data_module.h"
#include "data/query.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// The rows of `MyQuery1`: stock code and product name.
class Tstok_arama::ResultModel final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(std::unique_ptr<ResultSet> result)
    {
        beginResetModel();
        m_result = std::move(result);
        m_code = m_result ? m_result->columnIndex(QStringLiteral("stok_kodu")) : -1;
        m_name = m_result ? m_result->columnIndex(QStringLiteral("urun_adi")) : -1;
        endResetModel();
    }
    bool isEmpty() const { return !m_result || m_result->rowCount() == 0; }
    QString code(int row) const { return m_result && m_code >= 0 ? m_result->text(row, m_code) : QString(); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !m_result ? 0 : m_result->rowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!m_result || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const int column = index.column() == 0 ? m_code : m_name;
        return column < 0 ? QString() : m_result->text(index.row(), column);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Stok Kodu") : QStringLiteral("Ürün Adı");
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    std::unique_ptr<ResultSet> m_result;
    int m_code = -1;
    int m_name = -1;
};

Tstok_arama::Tstok_arama(QString& chosenCode, QWidget* parent)
    : QDialog(parent)
    , m_chosenCode(chosenCode)
{
    setObjectName(QStringLiteral("Tstok_arama"));
    setWindowTitle(QStringLiteral("Stok Arama"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(644, 535);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_aSorgula = add_window_action(this, QStringLiteral("a_sorgula"), QStringLiteral("F1 Ara"), QStyle::SP_FileDialogContentsView,
                              QKeySequence(Qt::Key_F2));
    m_aOnayla = add_window_action(this, QStringLiteral("a_onayla"), QStringLiteral("F2 Onayla"), QStyle::SP_DialogOkButton, {});
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Çıkış"), QStyle::SP_DialogCloseButton,
                         QKeySequence(Qt::Key_Escape));
    connect_guarded(m_aSorgula, &QAction::triggered, this, [this] { a_sorgulaExecute(); });
    connect_guarded(m_aOnayla, &QAction::triggered, this, [this] { a_onaylaExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // quick-access bar and ribbon
    QAction* quickEsc = add_quick_access_exit(this, layout);
    connect_guarded(quickEsc, &QAction::triggered, this, [this] { escExecute(); });
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    ribbon->setToolTip(QStringLiteral("Seçenekler"));
    for (QAction* a : { m_aSorgula, m_aOnayla, m_esc })
        ribbon->addLargeButton(a);
    layout->addWidget(ribbon);

    // criteria grid `bilgiler`
    auto* bilgiler = new FilterFields(this);
    m_stokKodu = bilgiler->addField(QStringLiteral("stok_kodu"), QStringLiteral("Stok Kodu"), 30, this);
    m_urunAdi = bilgiler->addField(QStringLiteral("urun_adi"), QStringLiteral("Ürün Adı"), 255, this);
    layout->addWidget(bilgiler);

    // result grid
    m_model = new ResultModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGridDBTableView17"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->resizeSection(0, 123);
    m_grid->horizontalHeader()->resizeSection(1, 499);
    m_grid->installEventFilter(this);
    connect_guarded(m_grid, &QAbstractItemView::doubleClicked, this, [this] { a_onaylaExecute(); });
    layout->addWidget(m_grid, 1);

    m_bekle = new Tbekle(this);
    m_myQuery1 = std::make_unique<Query>(MyConnection1());
    m_stokKodu->setFocus();
}

Tstok_arama::~Tstok_arama() = default;

QString Tstok_arama::choose_stock_code(QWidget* parent)
{
    QString chosen;
    auto* dialog = new Tstok_arama(chosen, parent);
    if (const auto queued = DialogHook::run(*dialog, QString())) {
        if (queued->answer == DialogAnswer::Ok)
            chosen = queued->value.toString();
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
    if (!statement)
        return;
    m_lastStatement = *statement;
    m_myQuery1->setSql(*statement);
    m_bekle->showNow();
    struct Hide
    {
        Tbekle* frame;
        ~Hide() { frame->hide(); }
    } hide { m_bekle };
    m_myQuery1->open();
    m_model->setResult(m_myQuery1->takeResult());
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void Tstok_arama::a_onaylaExecute()
{
    if (m_model->isEmpty())
        return;
    const int row = qMax(0, m_grid->currentIndex().row());
    m_chosenCode = m_model->code(row);
    close();
}

void Tstok_arama::escExecute()
{
    close();
}

bool Tstok_arama::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = is_plain_enter(key);
    if (watched == m_grid) {
        if (enter) {
            guarded([this] { a_onaylaExecute(); });
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (enter) {
        // Enter moves to the result grid and searches; the key goes no further
        m_grid->setFocus(Qt::OtherFocusReason);
        guarded([this] { a_sorgulaExecute(); });
        return true;
    }
    const QString text = key->text();
    if (text.size() == 1 && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar filtered = filter_typed_character(text.at(0));
        if (filtered.isNull())
            return true; // swallowed
        if (filtered != text.at(0)) {
            edit->insert(QString(filtered));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
