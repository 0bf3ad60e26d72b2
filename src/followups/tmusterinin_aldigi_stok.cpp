#include "tmusterinin_aldigi_stok.h"

#include "catalogue/typed_key_filter.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/ribbon_bar.h"
#include "common/window_actions.h"
#include "data/data_module.h"
#include "data/query.h"
#include "followups/followup_statements.h"
#include "session/session_state.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const char* const kFields[] = { "siparis_artis", "kayit_tarihi", "miktar" };
const char* const kCaptions[] = { "Sipariş No", "Kayıt Tarihi", "Miktar" };

} // namespace

class Tmusterinin_aldigi_stok::Model final : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QStringList& row(int r) const { return m_rows.at(r); }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::TextAlignmentRole && index.column() != 1)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return m_rows.at(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return QString::fromUtf8(kCaptions[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QList<QStringList> m_rows;
};

Tmusterinin_aldigi_stok::Tmusterinin_aldigi_stok(QWidget* parent)
    : QDialog(parent)
    , m_model(new Model(this))
    , m_query(std::make_unique<Query>(MyConnection1()))
{
    setObjectName(QStringLiteral("Tmusterinin_aldigi_stok"));
    setWindowTitle(QStringLiteral("Velmora Yazılım Sistemleri"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(560, 440);

    m_kaydet = new QAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("F2 Ara"), this);
    m_kaydet->setObjectName(QStringLiteral("kaydet"));
    m_kaydet->setShortcut(QKeySequence(Qt::Key_F2));
    m_vazgec = new QAction(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Esc Vazgec"), this);
    m_vazgec->setObjectName(QStringLiteral("vazgec"));
    m_vazgec->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QAction* a : { m_kaydet, m_vazgec }) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect_guarded(m_kaydet, &QAction::triggered, this, [this] { kaydetExecute(); });
    connect_guarded(m_vazgec, &QAction::triggered, this, [this] { vazgecExecute(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    ribbon->addLargeButton(m_kaydet);
    ribbon->addLargeButton(m_vazgec);
    layout->addWidget(ribbon);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    auto* label = new QLabel(QStringLiteral("Sok Kodu"), this);
    m_stokKodu = new QLineEdit(this);
    m_stokKodu->setObjectName(QStringLiteral("stok_kodu"));
    m_stokKodu->setMaxLength(30);
    m_stokKodu->installEventFilter(this);
    label->setBuddy(m_stokKodu);
    row->addWidget(label);
    row->addWidget(m_stokKodu, 1);
    layout->addLayout(row);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->resizeSection(0, 110);
    m_grid->horizontalHeader()->resizeSection(1, 170);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    m_stokKodu->setFocus();
}

Tmusterinin_aldigi_stok::~Tmusterinin_aldigi_stok() = default;

void Tmusterinin_aldigi_stok::showModalSearch()
{
    if (DialogHook::run(*this, windowTitle()))
        close();
}

int Tmusterinin_aldigi_stok::rowCount() const
{
    return m_model->rowCount();
}

QString Tmusterinin_aldigi_stok::text(int row, const QString& field) const
{
    for (int i = 0; i < 3; ++i)
        if (field == QLatin1String(kFields[i]))
            return m_model->row(row).value(i);
    return {};
}

void Tmusterinin_aldigi_stok::kaydetExecute()
{
    m_query->close();
    m_lastStatement = purchase_history_statement(m_stokKodu->text(), session_state().dis_plasiyer_artis);
    m_query->setSql(m_lastStatement);
    m_query->open();
    const QLocale locale;
    QList<QStringList> rows;
    for (; !m_query->eof(); m_query->next()) {
        const QDateTime when = m_query->dateTime(QStringLiteral("kayit_tarihi"));
        rows << QStringList { m_query->text(QStringLiteral("siparis_artis")),
                              when.isValid() ? when.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString(),
                              locale.toString(m_query->number(QStringLiteral("miktar")), 'f', 2) };
    }
    m_query->close();
    m_model->setRows(std::move(rows));
}

void Tmusterinin_aldigi_stok::vazgecExecute()
{
    close();
}

bool Tmusterinin_aldigi_stok::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stokKodu && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (is_plain_enter(key)) {
            guarded([this] { kaydetExecute(); });
            return true;
        }
        // a code is typed as in the other code fields: quotes and "%" dropped, Turkish letters
        // in their plain forms
        if (apply_typed_key_filter(m_stokKodu, key, false))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tmusterinin_aldigi_stok::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
