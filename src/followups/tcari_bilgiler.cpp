/*
 * Runs the customer details form. The constructor builds the F2/Esc ribbon and a one-column
 * QTableWidget whose rows follow CustomerDetailsRow order, taking their captions and names from
 * the customer_details helpers. It also wires Enter/Tab movement, Esc inside an editor and the
 * upper-casing of the address. execute creates the dialog and passes it to DialogHook::run; on a
 * queued answer it saves when the answer is Ok, then closes. kaydetExecute first commits any open
 * edit, then reads values(), stops at the first missing message, or else fills the insert Query
 * held in m_insert and runs it.
 */
#include "tcari_bilgiler.h"

#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "followups/customer_details.h"
#include "session/session_state.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

Tcari_bilgiler::Tcari_bilgiler(PageContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_context(context)
    , m_insert(std::make_unique<Query>(m_context.connection))
{
    setObjectName(QStringLiteral("Tcari_bilgiler"));
    // With CustomizeWindowHint and only WindowTitleHint, the title bar shows no buttons.
    setWindowTitle(QStringLiteral("Velmora Yazılım"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 500);

    m_kaydet = add_window_action(this, QStringLiteral("kaydet"), QStringLiteral("F2 Kaydet"),
        QStyle::SP_DialogSaveButton, QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_kaydet, &QAction::triggered, this, [this] { kaydetExecute(); });
    connect(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    QVBoxLayout* layout = add_action_ribbon(this, { m_kaydet, m_esc });

    auto* top
        = new QLabel(QStringLiteral("Lütfen Bir Defaya Mahsus Bu Bilgileri Doldurmanızı Rica Ederiz."), this);
    top->setObjectName(QStringLiteral("Label1"));
    QFont bold = top->font();
    bold.setBold(true);
    top->setFont(bold);
    top->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(top);

    m_grid = new QTableWidget(customer_details_row_count, 1, this);
    m_grid->setObjectName(QStringLiteral("cxVerticalGrid1"));
    m_grid->horizontalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setMinimumWidth(150);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setTabKeyNavigation(false);
    for (int row = 0; row < customer_details_row_count; ++row) {
        const auto r = static_cast<CustomerDetailsRow>(row);
        auto* header = new QTableWidgetItem(customer_details_row_caption(r));
        // The header item also carries the row's field name under Qt::UserRole.
        header->setData(Qt::UserRole, customer_details_row_name(r));
        m_grid->setVerticalHeaderItem(row, header);
        m_grid->setItem(row, 0, new QTableWidgetItem());
    }
    m_grid->verticalHeader()->setDefaultSectionSize(28);
    // the address is written in capitals (Turkish rules: i becomes İ)
    connect(m_grid, &QTableWidget::itemChanged, this, [](QTableWidgetItem* item) {
        if (item->row() != static_cast<int>(CustomerDetailsRow::adres))
            return;
        const QString upper = QLocale(QLocale::Turkish).toUpper(item->text());
        if (upper != item->text())
            item->setText(upper);
    });
    m_grid->installEventFilter(this);
    // Enter in a row being edited takes the value and moves on as well; Esc there (the editor
    // takes that key first) closes the form as it does anywhere else
    connect(m_grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Enter in an editor ends it with SubmitModelCache and Esc with RevertModelCache. Both
            // follow-ups are queued so they run after the delegate has finished closing the
            // editor.
            if (hint == QAbstractItemDelegate::SubmitModelCache)
                QMetaObject::invokeMethod(
                    this, [this] { moveToNextRow(); }, Qt::QueuedConnection);
            else if (hint == QAbstractItemDelegate::RevertModelCache)
                QMetaObject::invokeMethod(
                    this, [this] { escExecute(); }, Qt::QueuedConnection);
        });
    layout->addWidget(m_grid, 1);
    m_grid->setCurrentCell(0, 0);
    m_grid->setFocus();

    // The dialog is centred on the primary screen's available area; when there is no screen it
    // stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

Tcari_bilgiler::~Tcari_bilgiler() = default;

void Tcari_bilgiler::execute(PageContext context, QWidget* parent)
{
    auto* dialog = new Tcari_bilgiler(context, parent);
    // Nothing more happens here unless DialogHook::run yields a queued answer.
    if (const auto queued = DialogHook::run(
            *dialog, QStringLiteral("Lütfen Bir Defaya Mahsus Bu Bilgileri Doldurmanızı Rica Ederiz."))) {
        // kaydetExecute can close the dialog, and WA_DeleteOnClose then deletes it; the QPointer
        // keeps the later close from reaching a deleted dialog.
        const QPointer<Tcari_bilgiler> alive(dialog);
        if (queued->answer == DialogAnswer::Ok)
            guarded([dialog] { dialog->kaydetExecute(); });
        if (alive)
            alive->close();
    }
}

CustomerDetails Tcari_bilgiler::values() const
{
    CustomerDetails details;
    for (int row = 0; row < customer_details_row_count; ++row) {
        const QTableWidgetItem* item = m_grid->item(row, 0);
        // A row without an item gives an empty value.
        details.setValue(static_cast<CustomerDetailsRow>(row), item ? item->text() : QString());
    }
    return details;
}

void Tcari_bilgiler::moveToNextRow()
{
    const int row = m_grid->currentRow();
    // On the last row the current cell stays put; there is no wrap to the first row.
    if (row + 1 < customer_details_row_count)
        m_grid->setCurrentCell(row + 1, 0);
}

bool Tcari_bilgiler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool next = is_plain_enter(key) || key->key() == Qt::Key_Tab;
        // Enter or Tab is caught both on the grid and on any child of it, such as an open cell
        // editor.
        if (next && (watched == m_grid || m_grid->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
            moveToNextRow();
            // Consuming the key keeps the table from handling Enter or Tab its own way.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tcari_bilgiler::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        escExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tcari_bilgiler::kaydetExecute()
{
    // a value still being typed is taken when the focus leaves its row
    const int current = m_grid->currentRow();
    // Moving the current cell away and back commits an open editor. With current 1: cell 0, then
    // 0, then back to 1. With current 0: cell 1, then 0, and it stays at 0. With no current row
    // (-1): cell 1, then 0, and it ends on 0.
    m_grid->setCurrentCell(current == 1 ? 0 : 1, 0);
    m_grid->setCurrentCell(0, 0);
    if (current > 0)
        m_grid->setCurrentCell(current, 0);

    const CustomerDetails details = values();
    if (const auto message = details.firstMissingMessage()) {
        show_message(*message);
        return;
    }
    // The row is written for the customer of the session (cari_kodu).
    details.prepareInsert(*m_insert, m_context.session.cari_kodu);
    m_insert->execSql();
    // m_saved is set only once execSql has returned, so a throwing insert leaves it as it was.
    m_saved = true;
    show_message(QStringLiteral("Kayıt Tamamlandı !"));
    close();
}

void Tcari_bilgiler::escExecute()
{
    close();
}
