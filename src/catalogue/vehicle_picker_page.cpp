/*
 * Builds five side-by-side lists, each under a bold title and a black caption panel, and drives a
 * chain of choices through them. The page filters events on every list and its viewport. A double
 * click or Enter on one of the first four lists calls choose(), which writes the caption, empties
 * the later lists and fills the next list from a query. A choice in the last list runs the
 * catalogue search instead and hands its rows to the context's show_result callback. The queries
 * read the caption panels, not the list selections, so the captions are the state the chain
 * carries forward.
 */
#include "vehicle_picker_page.h"

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/picker_statements.h"
#include "common/failure_funnel.h"
#include "common/scoped_wait_frame.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/text_utils.h"
#include "session/session_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <utility>

namespace {

// One column of the page: the object name of its list, the title shown above it and the object
// name of its caption panel.
struct ListDef
{
    const char* list;
    const char* title;
    const char* caption;
};

// left to right
constexpr ListDef kListDefs[] = {
    { "araba_marka", "Marka", "marka_caption" },
    { "araba_model", "Model", "model_caption" },
    { "araba_motor_tipleri", "Motor Tipi", "motor_tipi_caption" },
    { "arac_ana_urun_grubu", "Alt Ürün Grubu", "arac_ana_urun_grubu_baslik" },
    { "arac_alt_urun_grubu1", "Alt Ürün Grubu 1", "arac_alt_urun_grubu_baslik1" },
};

} // namespace

VehiclePickerPage::VehiclePickerPage(PageContext page, VehiclePickerContext context, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
    , m_context(std::move(context))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    // kListDefs has exactly kLists entries. They match m_lists and m_captions by index, and the
    // same index picks the branch in choose() and eventFilter().
    for (int i = 0; i < kLists; ++i) {
        const ListDef& def = kListDefs[i];
        auto* column = new QVBoxLayout();
        column->setSpacing(0);

        auto* title = new QLabel(QString::fromUtf8(def.title), this);
        // The title label is named after its list with "_panel" appended, e.g.
        // "araba_marka_panel".
        title->setObjectName(QString::fromLatin1(def.list) + QStringLiteral("_panel"));
        title->setAlignment(Qt::AlignCenter);
        title->setFrameStyle(QFrame::Panel | QFrame::Raised);
        title->setMargin(3);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        column->addWidget(title);

        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(def.caption));
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignCenter);
        caption->setAutoFillBackground(true);
        QPalette pal = caption->palette();
        pal.setColor(QPalette::Window, Qt::black);
        pal.setColor(QPalette::WindowText, QColor(0, 255, 0)); // lime
        caption->setPalette(pal);
        caption->setFont(bold);
        caption->setMargin(2);
        // The height fits one line of the bold font plus 6 pixels. The Ignored horizontal policy
        // keeps a long chosen value from widening its column.
        caption->setFixedHeight(caption->fontMetrics().height() + 6);
        caption->setMinimumWidth(0);
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        column->addWidget(caption);

        auto* list = new QListWidget(this);
        list->setObjectName(QString::fromLatin1(def.list));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        // Both objects need the filter: key presses arrive at the list, while mouse double clicks
        // arrive at its viewport.
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
        column->addWidget(list, 1);

        row->addLayout(column, 1);
        m_lists[i] = list;
        m_captions[i] = caption;
    }
    // Filling the brand list through setBrands also clears every caption and every later list.
    setBrands(m_context.brands);
}

VehiclePickerPage::~VehiclePickerPage() = default;

void VehiclePickerPage::setBrands(const QStringList& brands)
{
    m_context.brands = brands;
    // Only the brand list and its caption are cleared here; emptyFrom(1) handles the lists and
    // captions after them.
    m_lists[0]->clear();
    m_lists[0]->addItems(brands);
    m_captions[0]->clear();
    emptyFrom(1);
}

std::optional<QString> VehiclePickerPage::selectedText(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    // The list makes an item current, without selecting it, when it gets the focus. Such an item
    // is not a choice.
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->text();
}

QString VehiclePickerPage::captionValue(int index) const
{
    return trim_text(m_captions[index]->text());
}

void VehiclePickerPage::emptyFrom(int first)
{
    // The lower bound of 1 keeps the brand list filled, while the captions are still cleared from
    // `first`. For example, emptyFrom(0) clears lists 1 to 4 and captions 0 to 4.
    for (int i = std::max(first, 1); i < kLists; ++i)
        m_lists[i]->clear();
    for (int i = first; i < kLists; ++i)
        m_captions[i]->clear();
}

void VehiclePickerPage::fillList(int index, const QString& statement, const QString& column)
{
    // Items are appended, not replaced, so callers empty the list through emptyFrom beforehand.
    // `column` names the field read from each row.
    Query query(m_page.connection);
    query.setSql(statement);
    query.open();
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << query.text(column);
    query.close();
    m_lists[index]->addItems(values);
}

// One step of the chain: the chosen value goes into the list's caption, the lists after it
// and their captions are emptied (before the query, so that a failing query leaves no list of
// an earlier choice behind), the next list is filled and gets the focus.
void VehiclePickerPage::choose(int index)
{
    const std::optional<QString> chosen = selectedText(m_lists[index]);
    if (!chosen)
        return;
    emptyFrom(index + 1);
    // The caption must be written before the statement is built, because captionValue reads the
    // chosen values back from the panels.
    m_captions[index]->setText(trim_text(*chosen));

    switch (index) {
    case 0:
        fillList(1, vehicle_models_statement(captionValue(0)), QStringLiteral("model"));
        break;
    case 1:
        fillList(
            2, vehicle_engines_statement(captionValue(0), captionValue(1)), QStringLiteral("motor_hacmi"));
        break;
    case 2:
        fillList(3, vehicle_product_groups_statement(captionValue(0), captionValue(1), captionValue(2)),
            QStringLiteral("grubu"));
        break;
    case 3:
        // every engine of the model: the engine is no condition from here on
        fillList(4, vehicle_sub_groups_statement(captionValue(0), captionValue(1), captionValue(3)),
            QStringLiteral("ozel1"));
        break;
    default:
        break;
    }
    // The bound keeps the focus step inside the five lists.
    if (index + 1 < kLists)
        m_lists[index + 1]->setFocus(Qt::OtherFocusReason);
}

void VehiclePickerPage::araba_markaDblClick()
{
    choose(0);
}

void VehiclePickerPage::araba_modelDblClick()
{
    choose(1);
}

void VehiclePickerPage::araba_motor_tipleriDblClick()
{
    choose(2);
}

void VehiclePickerPage::arac_ana_urun_grubuDblClick()
{
    choose(3);
}

void VehiclePickerPage::arac_alt_urun_grubu1DblClick()
{
    // The sub-group choice bypasses choose(): it fills no list, so nothing after it needs
    // emptying.
    const std::optional<QString> chosen = selectedText(m_lists[4]);
    if (!chosen)
        return;
    m_captions[4]->setText(trim_text(*chosen));

    // The supplier condition is read anew at every search. A missing callback gives an empty
    // condition.
    const QString filter
        = m_context.passive_supplier_filter ? m_context.passive_supplier_filter() : QString();
    // The engine caption (index 2) is left out, so the search covers every engine of the model.
    // The statement is kept for lastSearchStatement().
    m_lastSearchStatement = vehicle_chain_search_statement(captionValue(0), captionValue(1), captionValue(3),
        captionValue(4), filter, stock_query_customer(m_page.session));
    Query klasik_arama(m_page.connection);
    klasik_arama.setSql(m_lastSearchStatement);
    {
        // The wait frame lives only while the query opens, and it ends before the rows are handed
        // on.
        const ScopedWaitFrame wait(m_page.connection);
        klasik_arama.open();
    }
    std::unique_ptr<ResultSet> rows = klasik_arama.takeResult();
    // Without a receiver, the rows are destroyed when `rows` goes out of scope.
    if (m_context.show_result)
        m_context.show_result(std::move(rows));
}

bool VehiclePickerPage::eventFilter(QObject* watched, QEvent* event)
{
    int index = -1;
    // Finds the column the watched object belongs to, whether it is the list itself or its
    // viewport.
    for (int i = 0; i < kLists; ++i)
        if (watched == m_lists[i] || watched == m_lists[i]->viewport())
            index = i;
    if (index < 0)
        return QWidget::eventFilter(watched, event);

    QListWidget* list = m_lists[index];
    bool handled = false;
    // A double click counts only on the viewport and Enter or Return only on the list, so one user
    // action is not handled twice.
    if (event->type() == QEvent::MouseButtonDblClick && watched == list->viewport()) {
        handled = true;
    } else if (event->type() == QEvent::KeyPress && watched == list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        handled = key == Qt::Key_Return || key == Qt::Key_Enter;
        // In a list without a selected item the first arrow key selects the first item
        // (the list makes its first item current, unselected, when it gets the focus; moving
        // on from there would pass over it).
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && list->count() > 0
            && list->selectedItems().isEmpty()) {
            list->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    // Other events, including every other key, go on to the normal processing.
    if (!handled)
        return QWidget::eventFilter(watched, event);

    guarded([this, index] {
        switch (index) {
        case 0:
            araba_markaDblClick();
            break;
        case 1:
            araba_modelDblClick();
            break;
        case 2:
            araba_motor_tipleriDblClick();
            break;
        case 3:
            arac_ana_urun_grubuDblClick();
            break;
        // Index 4, the sub-group list, is the one left for the default branch, which runs the
        // search.
        default:
            arac_alt_urun_grubu1DblClick();
            break;
        }
    });
    // The event is consumed after a choice, so the list does not also act on the double click or
    // the Enter key.
    return true;
}
