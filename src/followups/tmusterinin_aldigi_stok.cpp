/*
 * Shows when a customer bought one stock code. F2, or the search action of the code field, reruns
 * purchase_history_statement with the typed code and the session's dis_plasiyer_artis on the
 * member Query, and the result replaces the contents of the ResultTableModel. That model's three
 * columns format the date and the quantity. rowCount and text read back what the model shows.
 */
#include "tmusterinin_aldigi_stok.h"

#include "catalogue/typed_key_filter.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/read_only_grid.h"
#include "common/result_table_model.h"
#include "common/search_key_filter.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/sql_dates.h"
#include "followups/followup_statements.h"
#include "session/session_state.h"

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

// Field i here is model column i; text() relies on this order.
const char* const kFields[] = { "siparis_artis", "kayit_tarihi", "miktar" };

// "Sipariş No", "Kayıt Tarihi" (dd.MM.yyyy HH:mm), "Miktar" (two decimals); the numbers on the
// right
QList<ResultTableColumn> purchaseColumns()
{
    const auto when = [](const ResultSet& result, int row, int field) {
        // A date text that does not parse shows as an empty cell.
        const QDateTime at = date_time_of_sql_text(result.text(row, field));
        return QVariant(at.isValid() ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString());
    };
    const auto quantity = [](const ResultSet& result, int row, int field) {
        // The quantity is formatted in the default locale with two decimals, e.g. 3 shows as
        // "3,00" under Turkish rules.
        return QVariant(QLocale().toString(result.number(row, field), 'f', 2));
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return { { QString::fromLatin1(kFields[0]), QStringLiteral("Sipariş No"), {}, right },
        { QString::fromLatin1(kFields[1]), QStringLiteral("Kayıt Tarihi"), when },
        { QString::fromLatin1(kFields[2]), QStringLiteral("Miktar"), quantity, right } };
}

} // namespace

Tmusterinin_aldigi_stok::Tmusterinin_aldigi_stok(PageContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_model(new ResultTableModel(purchaseColumns(), this))
    , m_query(std::make_unique<Query>(m_context.connection))
{
    setObjectName(QStringLiteral("Tmusterinin_aldigi_stok"));
    setWindowTitle(QStringLiteral("Velmora Yazılım Sistemleri"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(560, 440);

    m_kaydet = add_window_action(this, QStringLiteral("kaydet"), QStringLiteral("F2 Ara"),
        QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F2));
    m_vazgec = add_window_action(this, QStringLiteral("vazgec"), QStringLiteral("Esc Vazgec"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_kaydet, &QAction::triggered, this, [this] { kaydetExecute(); });
    connect_guarded(m_vazgec, &QAction::triggered, this, [this] { vazgecExecute(); });

    QVBoxLayout* layout = add_action_ribbon(this, { m_kaydet, m_vazgec });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(6, 0, 6, 0);
    auto* label = new QLabel(QStringLiteral("Sok Kodu"), this);
    m_stokKodu = new QLineEdit(this);
    m_stokKodu->setObjectName(QStringLiteral("stok_kodu"));
    // At most 30 characters.
    m_stokKodu->setMaxLength(30);
    SearchKeyFilter::Actions keyActions;
    // The filter's search action runs the same search as F2.
    keyActions.search = [this] { kaydetExecute(); };
    // a code is typed as in the other code fields: quotes and "%" dropped, Turkish letters in
    // their plain forms
    keyActions.fieldKey
        = [](QLineEdit* field, QKeyEvent* key) { return apply_typed_key_filter(field, key, false); };
    // The filter is parented to the dialog, which frees it.
    m_stokKodu->installEventFilter(new SearchKeyFilter(std::move(keyActions), this));
    label->setBuddy(m_stokKodu);
    row->addWidget(label);
    row->addWidget(m_stokKodu, 1);
    layout->addLayout(row);

    m_grid = new_read_only_grid(QStringLiteral("cxGrid1DBTableView1"), m_model, this);
    m_grid->horizontalHeader()->resizeSection(0, 110);
    m_grid->horizontalHeader()->resizeSection(1, 170);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    m_stokKodu->setFocus();
}

Tmusterinin_aldigi_stok::~Tmusterinin_aldigi_stok() = default;

void Tmusterinin_aldigi_stok::showModalSearch()
{
    // The dialog is closed only when DialogHook::run yields a value.
    if (DialogHook::run(*this, windowTitle()))
        close();
}

int Tmusterinin_aldigi_stok::rowCount() const
{
    return m_model->rowCount();
}

QString Tmusterinin_aldigi_stok::text(int row, const QString& field) const
{
    // An unknown field name gives an empty string.
    for (int i = 0; i < 3; ++i)
        if (field == QLatin1String(kFields[i]))
            return m_model->data(m_model->index(row, i)).toString();
    return {};
}

void Tmusterinin_aldigi_stok::kaydetExecute()
{
    // The previous result is closed before the Query is reused.
    m_query->close();
    // The statement is kept in m_lastStatement.
    m_lastStatement = purchase_history_statement(m_stokKodu->text(), m_context.session.dis_plasiyer_artis);
    m_query->setSql(m_lastStatement);
    m_query->open();
    // The query's result moves into the model and replaces the earlier rows.
    m_model->setResult(m_query->takeResult());
}

void Tmusterinin_aldigi_stok::vazgecExecute()
{
    close();
}

void Tmusterinin_aldigi_stok::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
