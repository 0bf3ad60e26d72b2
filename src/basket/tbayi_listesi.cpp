/*
 * A modal dealer list. Four filter fields build a condition; listeleExecute runs the resulting
 * statement and gives the rows to DealerListModel; tamamExecute keeps the focused dealer's artis
 * and accepts. A dealer row can have a card child, which DealerDelegate draws as a tab of caption
 * and value pairs. Dealers with a basket are painted yellow on maroon unless focused. A navigator
 * label follows the current row. Closing without a choice is refused while the session has no open
 * customer. choose_customer runs the dialog through DialogHook, and a queued Ok answer's value is
 * taken as a dealer code.
 */
#include "tbayi_listesi.h"

#include "basket/dealer_list_model.h"
#include "basket/dealer_list_statements.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/filter_fields.h"
#include "common/search_key_filter.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The colours of a dealer that has a basket.
const QColor kBasketBackground(Qt::yellow);
const QColor kBasketText(0x80, 0x00, 0x00); // maroon

// The list's cells: customers with a basket in yellow and maroon unless focused; the cards
// under the rows as a small tab with the card's captions and values.
class DealerDelegate final : public QStyledItemDelegate
{
public:
    explicit DealerDelegate(QTreeView* view)
        : QStyledItemDelegate(view)
        , m_view(view)
    { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Cards are drawn by hand rather than by the style.
        if (DealerListModel::isCard(index)) {
            paintCard(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        // The focused dealer is the row of the current index when that index is a dealer; a
        // current card does not count.
        const bool focused = m_view->currentIndex().isValid()
            && !DealerListModel::isCard(m_view->currentIndex())
            && m_view->currentIndex().row() == index.row();
        // The selected state is cleared so the basket colours show. The focused dealer keeps the
        // normal highlight instead.
        if (index.data(DealerListModel::HasBasketRole).toBool() && !focused) {
            painter->fillRect(option.rect, kBasketBackground);
            o.palette.setColor(QPalette::Text, kBasketText);
            o.palette.setColor(QPalette::HighlightedText, kBasketText);
            o.state &= ~QStyle::State_Selected;
        }
        QStyledItemDelegate::paint(painter, o, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A card is seven text lines plus 12 px high, room for the tab and the five-line body:
        // with a 16 px line this is 124 px.
        if (DealerListModel::isCard(index))
            return QSize(option.rect.width(), option.fontMetrics.height() * 7 + 12);
        return QStyledItemDelegate::sizeHint(option, index);
    }

private:
    void paintCard(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        const QStringList card = index.data(DealerListModel::CardRole).toStringList();
        const QFontMetrics& fm = option.fontMetrics;
        const int line = fm.height();
        painter->save();
        QRect tab(option.rect.left() + 4, option.rect.top() + 2,
            fm.horizontalAdvance(DealerListModel::cardCaption()) + 16, line + 4);
        painter->fillRect(option.rect, option.palette.base());
        painter->setPen(option.palette.mid().color());
        painter->setBrush(option.palette.button());
        painter->drawRect(tab);
        painter->setPen(option.palette.text().color());
        painter->drawText(tab, Qt::AlignCenter, DealerListModel::cardCaption());
        const QRect body(
            option.rect.left() + 4, tab.bottom(), qMin(option.rect.width() - 8, 620), line * 5 + 8);
        painter->setPen(option.palette.mid().color());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(body);
        painter->setPen(option.palette.text().color());
        int y = body.top() + 4;
        // Entries come as caption and value pairs, one pair per line; an odd last entry is not
        // drawn.
        for (int i = 0; i + 1 < card.size(); i += 2, y += line) {
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            // Captions are bold in a 70 px column; values start at 80 px and take the rest of the
            // body less 88 px.
            painter->drawText(
                QRect(body.left() + 8, y, 70, line), Qt::AlignLeft | Qt::AlignVCenter, card.at(i));
            painter->setFont(option.font);
            painter->drawText(QRect(body.left() + 80, y, body.width() - 88, line),
                Qt::AlignLeft | Qt::AlignVCenter, card.at(i + 1));
        }
        // restore undoes the pen, brush and font changes, so the next cells are drawn with the
        // painter as it was.
        painter->restore();
    }

    QTreeView* m_view;
};

} // namespace

Tbayi_listesi::Tbayi_listesi(PageContext page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("Tbayi_listesi"));
    setWindowTitle(QStringLiteral("Bayi Listesi"));
    resize(980, 620);
    // Centres the dialog on the primary screen's available area; with no screen the position is
    // left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_listele = add_window_action(this, QStringLiteral("listele"), QStringLiteral("F1 Listele"),
        QStyle::SP_FileDialogContentsView, QKeySequence(Qt::Key_F1));
    m_tamam = add_window_action(this, QStringLiteral("tamam"), QStringLiteral("F2 Tamam"),
        QStyle::SP_DialogOkButton, QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Çıkış"),
        QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_listele, &QAction::triggered, this, [this] { listeleExecute(); });
    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    QVBoxLayout* layout
        = add_dialog_ribbon_frame(this, { m_listele, m_tamam, m_esc }, [this] { escExecute(); }).layout;

    // filter grid `bilgiler`
    auto* bilgiler = new FilterFields(this);
    // Keys in the filter fields and in the grid (through watchGrid) either run the listing or
    // confirm the choice.
    SearchKeyFilter::Actions keyActions;
    keyActions.search = [this] { listeleExecute(); };
    keyActions.choose = [this] { tamamExecute(); };
    keyActions.character = &filter_typed_character;
    auto* keys = new SearchKeyFilter(std::move(keyActions), this);
    m_bayiKodu = bilgiler->addField(QStringLiteral("bayi_kodu"), QStringLiteral("Bayi Kodu"), 20, keys);
    m_unvani = bilgiler->addField(QStringLiteral("unvani"), QStringLiteral("Ünvanı"), 100, keys);
    m_il = bilgiler->addField(QStringLiteral("il"), QStringLiteral("İl"), 30, keys);
    m_ilce = bilgiler->addField(QStringLiteral("ilce"), QStringLiteral("İlçe"), 30, keys);
    layout->addWidget(bilgiler);

    // the list
    m_model = new DealerListModel(this);
    m_grid = new QTreeView(this);
    m_grid->setObjectName(QStringLiteral("Siparis_bilgileri"));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new DealerDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setRootIsDecorated(true);
    // Card rows are taller than dealer rows, so row heights are not uniform.
    m_grid->setUniformRowHeights(false);
    m_grid->setAllColumnsShowFocus(true);
    // A double-click confirms the dealer instead of expanding it; see the handler below.
    m_grid->setExpandsOnDoubleClick(false);
    keys->watchGrid(m_grid);
    // the columns fit in the window, each at least as wide as its caption; "Tel1", the last,
    // takes the rest
    const int widths[] = { 100, 270, 120, 140, 90, 90, 120 };
    const QFontMetrics captions(m_grid->header()->font());
    // The header margin on both sides of the caption, plus 2 px.
    const int margin
        = 2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_grid->header()) + 2;
    for (int c = 0; c < DealerListModel::ColumnCount; ++c) {
        const QString caption = m_model->headerData(c, Qt::Horizontal).toString();
        m_grid->header()->resizeSection(c, qMax(widths[c], captions.horizontalAdvance(caption) + margin));
    }
    m_grid->header()->setStretchLastSection(true);
    connect_guarded(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Double-clicking a card does nothing.
        if (!DealerListModel::isCard(index))
            tamamExecute();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Spans are lost on a reset, so after each reset the first child of every dealer, its
        // card, is spanned across all columns again.
        for (int row = 0; row < m_model->dealerCount(); ++row)
            m_grid->setFirstColumnSpanned(0, m_model->index(row, 0), true);
        updateNavigator();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        updateNavigator();
        // Repaints the rows so the dealers that lost and gained the focus swap between basket
        // colours and highlight.
        m_grid->viewport()->update();
    });
    layout->addWidget(m_grid, 1);

    m_navigator = new QLabel(this);
    m_navigator->setObjectName(QStringLiteral("navigator"));
    m_navigator->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_navigator);
    updateNavigator();

    // A wait label over the grid's viewport, shown while a listing runs.
    m_locked = new QLabel(QStringLiteral("Lütfen Bekleyiniz..."), m_grid->viewport());
    m_locked->setObjectName(QStringLiteral("kilitli"));
    m_locked->setAlignment(Qt::AlignCenter);
    m_locked->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray; font: 17px Arial;"));
    m_locked->resize(188, 56);
    m_locked->hide();

    // One query is reused for every listing.
    m_query = std::make_unique<Query>(m_page.connection);
}

Tbayi_listesi::~Tbayi_listesi() = default;

std::optional<qint64> Tbayi_listesi::choose_customer(PageContext page, QWidget* parent)
{
    Tbayi_listesi dialog(page, parent);
    if (const auto queued = DialogHook::run(dialog, QString())) {
        if (queued->answer == DialogAnswer::Ok) {
            const QString code = queued->value.toString();
            dialog.bayi_kodu()->setText(code);
            dialog.listeleExecute();
            // The queued code must match a listed cari code; when none matches, nothing is
            // accepted.
            if (dialog.focusCustomer(code))
                dialog.tamamExecute();
        }
    }
    // m_chosen is set only by tamamExecute.
    return dialog.chosenCustomer();
}

void Tbayi_listesi::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The focus goes to Ünvanı on the first showing only.
    if (!m_shown) {
        m_shown = true;
        m_unvani->setFocus(Qt::OtherFocusReason);
    }
}

int Tbayi_listesi::focusedRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    // With no current index the first dealer counts as focused, or -1 when the list is empty.
    if (!current.isValid())
        return m_model->dealerCount() > 0 ? 0 : -1;
    // A card reports its dealer's row.
    return DealerListModel::isCard(current) ? current.parent().row() : current.row();
}

void Tbayi_listesi::updateNavigator()
{
    const int total = m_model->dealerCount();
    // Shown from 1: the third dealer of 40 gives "3 / 40"; an empty list gives "0 / 0".
    const int active = total == 0 ? 0 : focusedRow() + 1;
    m_navigator->setText(QStringLiteral("Aktif Kayıt : %1 / Toplam Kayıt : %2").arg(active).arg(total));
}

bool Tbayi_listesi::focusCustomer(const QString& cariKodu)
{
    for (int row = 0; row < m_model->dealerCount(); ++row) {
        // The first dealer with a matching code wins.
        if (m_model->cariKodu(row) == cariKodu) {
            m_grid->setCurrentIndex(m_model->index(row, 0));
            return true;
        }
    }
    return false;
}

void Tbayi_listesi::listeleExecute()
{
    // the value being edited is taken as it stands; the focus moves to the first row
    m_bayiKodu->setFocus(Qt::OtherFocusReason);
    const SessionState& s = m_page.session;
    // Without the permission the list is left as it is.
    if (!may_see_customer_list(s.carilerini_gorebilsinmi))
        return;
    const DealerListFilter filter { m_bayiKodu->text(), m_unvani->text(), m_il->text(), m_ilce->text() };
    // When the session may not see all customers, the condition keeps only the representative's
    // own, using dis_plasiyer_kodu.
    const QString condition = dealer_list_condition(
        filter, sees_only_own_customers(s.tum_carileri_gorebilsinmi), s.dis_plasiyer_kodu);
    m_lastStatement = dealer_list_statement(condition);

    // Centres the wait label. repaint and processEvents draw it before the blocking query runs.
    m_locked->move((m_grid->viewport()->width() - m_locked->width()) / 2,
        (m_grid->viewport()->height() - m_locked->height()) / 2);
    m_locked->show();
    m_locked->raise();
    m_locked->repaint();
    QCoreApplication::processEvents();
    // Unlock's destructor hides the label when the function leaves, including when an exception is
    // thrown.
    struct Unlock
    {
        QLabel* label;
        ~Unlock() { label->hide(); }
    } unlock { m_locked };
    emit loading();
    // The query is closed before it takes the new statement.
    m_query->close();
    m_query->setSql(m_lastStatement);
    m_query->open();
    m_model->setResult(m_query->takeResult());
    if (m_model->dealerCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus(Qt::OtherFocusReason);
}

void Tbayi_listesi::tamamExecute()
{
    // Nothing happens before a listing or when the listing is empty.
    if (!m_model->isOpen() || m_model->dealerCount() == 0)
        return;
    // For a card, focusedRow gives its dealer, so the dealer is chosen either way.
    m_chosen = m_model->artis(focusedRow());
    accept();
}

void Tbayi_listesi::escExecute()
{
    // close goes through closeEvent, which can refuse.
    close();
}

bool Tbayi_listesi::mayClose()
{
    // With an open customer the dialog may close without a choice. With cari_artis 0 the user is
    // told to choose one and the dialog stays open.
    if (m_page.session.cari_artis != 0)
        return true;
    show_message(customer_choice_messages::choose_a_customer());
    return false;
}

// Esc's default reject follows the same rule.
void Tbayi_listesi::reject()
{
    if (mayClose())
        QDialog::reject();
}

void Tbayi_listesi::closeEvent(QCloseEvent* event)
{
    // After an accept the close goes ahead even with no open customer.
    if (result() == QDialog::Accepted || mayClose())
        event->accept();
    else
        event->ignore();
}
