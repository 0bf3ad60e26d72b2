/*
 * Builds the quick search row and its drop-down suggestion panel, and routes the box's and the
 * grid's events through eventFilter to the key handlers. A typed key goes to hizli_aramaKeyPress,
 * which applies the key filter, asks quick_suggestion_triggered, and then either requests the
 * deferred call or stops it and closes the suggestions. The deferred call later runs
 * load_quick_suggestions, which fills m_suggestions from the query m_google one row at a time. Key
 * release and focus changes go to update_suggestion_panel, which lets suggestion_panel_change
 * choose show, hide or keep. Choosing a suggestion reads m_google at the grid's current row, so
 * the model's rows and the dataset's rows must stay in the same order.
 */
#include "quick_search.h"

#include "catalogue/catalogue_query_builder.h"
#include "catalogue/typed_key_filter.h"
#include "common/failure_funnel.h"
#include "data/query.h"
#include "data/text_utils.h"
#include "platform/deferred_call.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed height of the drop-down; its width is the box's width, but at least 320 (placePanel).
constexpr int kPanelHeight = 260;
// Role where each suggestion item keeps its grup_id; chooseSuggestion reads the group from the
// dataset, not from this role.
constexpr int kGroupRole = Qt::UserRole + 1;

} // namespace

QuickSearch::QuickSearch(Connection& connection, QWidget* panelParent, QWidget* parent)
    : QWidget(parent)
    , m_panelParent(panelParent)
    , m_google(std::make_unique<Query>(connection))
{
    setObjectName(QStringLiteral("hizli_arama_alani"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* label = new QLabel(QStringLiteral("Hızlı Arama"), this);
    label->setObjectName(QStringLiteral("hizli_arama_baslik"));
    QFont labelFont = label->font();
    labelFont.setBold(true);
    label->setFont(labelFont);
    layout->addWidget(label);

    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("hizli_arama"));
    QFont boxFont = m_box->font();
    boxFont.setPixelSize(20);
    boxFont.setBold(true);
    m_box->setFont(boxFont);
    m_box->setMinimumWidth(360);
    // The filter sends the box's key and focus events to eventFilter before the line edit handles
    // them.
    m_box->installEventFilter(this);
    layout->addWidget(m_box, 1);

    m_yonlendir = new QCheckBox(QStringLiteral("Yönlendir"), this);
    m_yonlendir->setObjectName(QStringLiteral("cxCheckBox1"));
    m_yonlendir->setToolTip(QStringLiteral("Bu Seçenek İşaretli ise Yardımcı Arama Çıkacaktır."));
    m_yonlendir->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_yonlendir);
    // cxCheckBox1Click: unticking hides the panel; ticking waits for the next key
    connect(m_yonlendir, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            hideSuggestionPanel();
    });

    // the panel drops down over the page, under the box
    m_suggestionPanel = new QFrame(m_panelParent ? m_panelParent : this);
    m_suggestionPanel->setObjectName(QStringLiteral("NxHeaderPanel1"));
    m_suggestionPanel->setFrameShape(QFrame::Box);
    m_suggestionPanel->setAutoFillBackground(true);
    auto* panelLayout = new QVBoxLayout(m_suggestionPanel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->setSpacing(0);
    auto* header = new QWidget(m_suggestionPanel);
    header->setStyleSheet(QStringLiteral("background: #1f3f6f; color: white;"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(6, 2, 2, 2);
    auto* caption = new QLabel(QStringLiteral("Sizin İçin Bulduklarımız"), header);
    caption->setObjectName(QStringLiteral("NxHeaderPanel1_baslik"));
    headerLayout->addWidget(caption, 1);
    m_closeButton = new QToolButton(header);
    m_closeButton->setObjectName(QStringLiteral("AdvSmoothStatusIndicator1"));
    m_closeButton->setText(QStringLiteral("-"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(m_closeButton);
    panelLayout->addWidget(header);
    connect(m_closeButton, &QToolButton::clicked, this, [this] { hideSuggestionPanel(); });

    // One column and no rows to start with; load_quick_suggestions appends one row per dataset
    // row, and closeSuggestions empties the model.
    m_suggestions = new QStandardItemModel(0, 1, this);
    m_suggestionGrid = new QTableView(m_suggestionPanel);
    m_suggestionGrid->setObjectName(QStringLiteral("cxGrid19"));
    m_suggestionGrid->setModel(m_suggestions);
    m_suggestionGrid->horizontalHeader()->hide();
    m_suggestionGrid->verticalHeader()->hide();
    m_suggestionGrid->verticalHeader()->setDefaultSectionSize(m_suggestionGrid->fontMetrics().height() + 6);
    m_suggestionGrid->horizontalHeader()->setStretchLastSection(true);
    m_suggestionGrid->setShowGrid(false);
    m_suggestionGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_suggestionGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_suggestionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_suggestionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_suggestionGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid's keys, mouse entry and focus loss also pass through eventFilter.
    m_suggestionGrid->installEventFilter(this);
    panelLayout->addWidget(m_suggestionGrid, 1);
    // cxGridDBTableView19DblClick
    connect(m_suggestionGrid, &QTableView::doubleClicked, this, [this] { chooseSuggestion(); });
    // The panel stays hidden until a triggering key or update_suggestion_panel shows it.
    m_suggestionPanel->hide();

    // The query runs later, inside guarded, once the key has been applied to the box, so it sees
    // the text with the key included.
    m_deferredQuery = new DeferredCall([this] { guarded([this] { load_quick_suggestions(); }); }, this);
    m_deferredQuery->setObjectName(QStringLiteral("BMDThread1"));
}

QuickSearch::~QuickSearch() = default;

bool QuickSearch::suggestionPanelVisible() const
{
    // isHidden reflects only the panel's own state, not whether its parent is visible.
    return !m_suggestionPanel->isHidden();
}

void QuickSearch::load_quick_suggestions()
{
    // The text may have become too short since the key that asked for the query (Backspace
    // takes the trigger with the length before the key): then no query, and no suggestions.
    if (m_box->text().size() < kSuggestionMinimumLength || trim_text(m_box->text()).isEmpty()) {
        closeSuggestions();
        hideSuggestionPanel();
        return;
    }
    // The dataset is closed and the model emptied before each query, so the model holds only rows
    // from the new result.
    closeSuggestions();
    m_google->setSql(quick_suggestion_statement(m_box->text()));
    // The count goes up before open, so a query whose open fails is still counted.
    ++m_queryCount;
    m_google->open();
    const int rows = m_google->rowCount();
    for (int i = 0; i < rows; ++i) {
        m_google->seek(i);
        auto* item = new QStandardItem(m_google->text(QStringLiteral("urun_adi")));
        item->setData(m_google->integer(QStringLiteral("grup_id")), kGroupRole);
        m_suggestions->appendRow(item);
    }
    // The fill loop leaves the cursor on the last row; this moves it back to the first.
    m_google->first();
    // With no rows the panel hides; otherwise the first suggestion becomes current, so Down and
    // Enter have a target.
    if (rows == 0)
        hideSuggestionPanel();
    else
        m_suggestionGrid->setCurrentIndex(m_suggestions->index(0, 0));
}

void QuickSearch::update_suggestion_panel()
{
    // rowCount is asked only while the dataset is open; otherwise 0 is passed.
    const auto change = suggestion_panel_change(suggestionAreaHasFocus(), m_box->text().size(),
        m_yonlendir->isChecked(), m_google->isOpen(), m_google->isOpen() ? m_google->rowCount() : 0);
    if (change == SuggestionPanelChange::Show)
        showSuggestionPanel();
    else if (change == SuggestionPanelChange::Hide)
        hideSuggestionPanel();
}

void QuickSearch::chooseSuggestion()
{
    // Nothing to choose when the dataset is closed or empty, for example after Escape or after the
    // text became too short.
    if (!m_google->isOpen() || m_google->isEmpty())
        return;
    const QModelIndex current = m_suggestionGrid->currentIndex();
    // Without a current index, row 0 is used; the dataset row equals the model row because both
    // were filled in the same order.
    m_google->seek(current.isValid() ? current.row() : 0);
    const QString name = m_google->text(QStringLiteral("urun_adi"));
    const qint64 group = m_google->integer(QStringLiteral("grup_id"));
    emit suggestionChosen(name, group);
    hideSuggestionPanel();
}

void QuickSearch::showSuggestionPanel()
{
    placePanel();
    m_suggestionPanel->show();
    // raise puts the panel above its siblings, since it overlays the page under the box.
    m_suggestionPanel->raise();
}

void QuickSearch::hideSuggestionPanel()
{
    m_suggestionPanel->hide();
}

void QuickSearch::closeSuggestions()
{
    m_google->close();
    m_suggestions->removeRows(0, m_suggestions->rowCount());
}

void QuickSearch::placePanel()
{
    QWidget* parent = m_suggestionPanel->parentWidget();
    // The box's bottom-left corner, mapped into the panel's parent, which is panelParent when one
    // was given.
    const QPoint topLeft = m_box->mapTo(parent, QPoint(0, m_box->height()));
    m_suggestionPanel->setGeometry(topLeft.x(), topLeft.y(), qMax(m_box->width(), 320), kPanelHeight);
}

bool QuickSearch::suggestionAreaHasFocus() const
{
    return m_box->hasFocus() || m_suggestionGrid->hasFocus();
}

bool QuickSearch::hizli_aramaKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
        // Down moves into the grid only while "Yönlendir" is ticked and the panel is shown;
        // otherwise the line edit gets the key.
        if (m_yonlendir->isChecked() && suggestionPanelVisible()) {
            if (!m_suggestionGrid->currentIndex().isValid() && m_suggestions->rowCount() > 0)
                m_suggestionGrid->setCurrentIndex(m_suggestions->index(0, 0));
            m_suggestionGrid->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit searchRequested();
        return true;
    case Qt::Key_PageDown:
        emit resultsRequested();
        return true;
    case Qt::Key_PageUp:
        emit criteriaRequested();
        return true;
    case Qt::Key_Escape:
        // dismisses the suggestions until the next key that asks for them
        if (suggestionPanelVisible()) {
            // The pending call is stopped first, so a deferred query cannot refill the suggestions
            // after they are dismissed.
            m_deferredQuery->stop();
            hideSuggestionPanel();
            closeSuggestions();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool QuickSearch::hizli_aramaKeyPress(QKeyEvent* event)
{
    // Any key with text counts as typed, except Tab, Backtab and Escape; Delete counts even though
    // it has no text.
    const bool typed = (!event->text().isEmpty() && event->key() != Qt::Key_Tab
                           && event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Escape)
        || event->key() == Qt::Key_Delete;
    if (!typed)
        return false;
    // The length is taken before the key is applied. Typing "c" into "ab" gives 2 + 1 = 3, which
    // triggers. Backspace on "abc" also triggers (3 + 1), and load_quick_suggestions then rejects
    // the remaining "ab".
    const qsizetype lengthBefore = m_box->text().size();
    const bool consumed = apply_typed_key_filter(m_box, event, true);
    if (quick_suggestion_triggered(lengthBefore, m_yonlendir->isChecked())) {
        m_deferredQuery->request();
        showSuggestionPanel();
    } else {
        m_deferredQuery->stop();
        hideSuggestionPanel();
        closeSuggestions();
    }
    return consumed;
}

bool QuickSearch::cxGridDBTableView6KeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        // Up on the first row, or with no current row (row -1), sends the focus back to the box.
        if (m_google->isOpen() && m_suggestionGrid->currentIndex().row() <= 0) {
            m_box->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // cxGridDBTableView6KeyPress / cxGrid19DBTableView1DblClick
        chooseSuggestion();
        return true;
    case Qt::Key_Escape:
        m_deferredQuery->stop();
        hideSuggestionPanel();
        closeSuggestions();
        // Escape in the grid does what Escape does in the box, and also returns the focus to the
        // box.
        m_box->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

bool QuickSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Navigation keys are tried first; only a key they leave goes on to the typed-key
            // handling.
            if (hizli_aramaKeyDown(key))
                return true;
            if (hizli_aramaKeyPress(key))
                return true;
            break;
        }
        case QEvent::KeyRelease: // hizli_aramaKeyUp
        case QEvent::FocusIn: // hizli_aramaEnter
        case QEvent::FocusOut: // hizli_aramaExit
            // A key release, focus in and focus out all re-evaluate the panel, so it follows both
            // the text and the focus.
            update_suggestion_panel();
            break;
        default:
            break;
        }
    } else if (watched == m_suggestionGrid) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (cxGridDBTableView6KeyDown(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::Enter: // cxGrid19MouseEnter
            // When the mouse enters the grid, the grid takes the focus, so its key handling
            // applies from then on.
            m_suggestionGrid->setFocus(Qt::MouseFocusReason);
            break;
        case QEvent::FocusOut:
            update_suggestion_panel();
            break;
        default:
            break;
        }
    }
    // Events not consumed above continue to the watched widget.
    return QWidget::eventFilter(watched, event);
}
