/*
 * Base window for the follow-up lists. A subclass supplies the columns, the export buttons, the
 * count column and statement(), and this class builds the ribbon, grid and footer around them. The
 * constructor only lays out the widgets. list() runs statement() on the dialog's own Query and
 * hands the result to the model; it is called either from showModalList or from the first
 * showEvent, and m_listed keeps the showEvent path from listing a second time. placeFooter keeps
 * the count label under the count column whenever the window resizes, a column is resized, hidden
 * or shown, or the grid scrolls sideways.
 */
#include "followup_list_dialog.h"

#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/grid_export.h"
#include "common/read_only_grid.h"
#include "common/result_table_model.h"
#include "common/ribbon_bar.h"
#include "common/scoped_wait_frame.h"
#include "common/window_actions.h"
#include "data/query.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Keeps each column's field and caption in the given order; the widths are applied to the header
// later instead.
QList<ResultTableColumn> resultColumns(const QList<FollowupListDialog::Column>& columns)
{
    QList<ResultTableColumn> shown;
    for (const FollowupListDialog::Column& c : columns)
        shown.append({ c.field, c.caption });
    return shown;
}

} // namespace

FollowupListDialog::FollowupListDialog(PageContext context, const QString& name, const QString& caption,
    const QList<Column>& columns, const QStringList& exportOrder, const QString& countField, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_columns(columns)
    , m_model(new ResultTableModel(resultColumns(columns), this))
    , m_query(std::make_unique<Query>(m_context.connection))
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    resize(640, 460);
    // m_countColumn stays 0 when countField matches no column, so the footer then sits under the
    // first column. When there are duplicates, the last match wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field == countField)
            m_countColumn = i;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    struct Export
    {
        const char* name;
        const char* caption;
        void (*run)(QAbstractItemView*, Connection&);
        QStyle::StandardPixmap icon;
    };
    const Export exports[] = {
        { "excel", "Excel Olarak Kaydet", &export_grid_to_excel, QStyle::SP_FileDialogDetailedView },
        { "text", "Text Olarak Kaydet", &export_grid_to_text, QStyle::SP_FileIcon },
        { "xml", "XML Olarak Kaydet", &export_grid_to_xml, QStyle::SP_FileDialogContentsView },
        { "HTML", "HTML Olarak Kaydet", &export_grid_to_html, QStyle::SP_FileDialogInfoView },
    };
    // The outer loop follows exportOrder, so the buttons stand in the caller's order. A name that
    // matches no export is skipped, and a repeated name adds a second button.
    for (const QString& exportName : exportOrder) {
        for (const Export& e : exports) {
            if (exportName != QLatin1String(e.name))
                continue;
            QAction* a = add_window_action(this, exportName, QString::fromUtf8(e.caption), e.icon);
            const auto run = e.run;
            // run is copied out of exports, which ends with the constructor. m_grid is read only
            // when the action fires, by which time it has been assigned below.
            connect_guarded(a, &QAction::triggered, this, [this, run] { run(m_grid, m_context.connection); });
            ribbon->addLargeButton(a);
        }
    }
    QAction* esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Çıkış"),
        QStyle::SP_DialogCloseButton, QKeySequence(Qt::Key_Escape));
    connect(esc, &QAction::triggered, this, &QDialog::close);
    ribbon->addLargeButton(esc);
    layout->addWidget(ribbon);

    m_grid = new_read_only_grid(QStringLiteral("cxGrid1DBTableView1"), m_model, this);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    // Header section i is taken to be m_columns[i], since the model was built from the same list
    // in the same order.
    for (int i = 0; i < m_columns.size(); ++i)
        m_grid->horizontalHeader()->resizeSection(i, m_columns.at(i).width);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // the column chooser
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu is built afresh on each request from the grid's current hidden state, so its
        // check marks always match the grid.
        QMenu menu(this);
        for (int i = 0; i < m_columns.size(); ++i) {
            QAction* a = menu.addAction(m_columns.at(i).caption);
            a->setCheckable(true);
            a->setChecked(!m_grid->isColumnHidden(i));
            // Hiding the count column must also hide the footer, and hiding any column left of it
            // shifts the footer, so placeFooter runs after every toggle.
            connect(a, &QAction::toggled, this, [this, i](bool on) {
                m_grid->setColumnHidden(i, !on);
                placeFooter();
            });
        }
        menu.exec(m_grid->horizontalHeader()->mapToGlobal(at));
    });
    // The footer also follows column resizing and horizontal scrolling, since either moves the
    // count column.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFooter(); });
    connect(m_grid->horizontalScrollBar(), &QAbstractSlider::valueChanged, this, [this] { placeFooter(); });
    layout->addWidget(m_grid, 1);

    m_footerStrip = new QWidget(this);
    m_footerStrip->setObjectName(QStringLiteral("footer"));
    m_footerStrip->setFixedHeight(22);
    m_footer = new QLabel(QStringLiteral("0"), m_footerStrip);
    m_footer->setObjectName(QStringLiteral("footer_count"));
    m_footer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_footer->font();
    bold.setBold(true);
    m_footer->setFont(bold);
    layout->addWidget(m_footerStrip);
}

FollowupListDialog::~FollowupListDialog()
{
    // Closes the query before the unique_ptr frees it.
    m_query->close();
}

void FollowupListDialog::showModalList()
{
    // Listing runs before the modal run, so the rows are already in place when the window appears.
    guarded([this] { list(); });
    // A true result closes the window, which also deletes it because WA_DeleteOnClose is set.
    if (DialogHook::run(*this, windowTitle()))
        close();
}

int FollowupListDialog::rowCount() const
{
    return m_model->rowCount();
}

QString FollowupListDialog::text(int row, const QString& field) const
{
    // Only fields that are among the shown columns are read; any other field gives an empty text.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field == field)
            return m_model->text(row, field);
    return {};
}

QAction* FollowupListDialog::action(const QString& name) const
{
    // Searched by object name among the dialog's direct children only.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void FollowupListDialog::list()
{
    // m_listed is set before the statement runs, so a failed statement is not tried again by
    // showEvent.
    m_listed = true;
    {
        // The wait frame lives only inside these braces, so it goes away as soon as the query is
        // open and before the model is filled.
        const ScopedWaitFrame wait(m_context.connection);
        m_query->close();
        m_query->setSql(statement());
        m_query->open();
    }
    m_model->setResult(m_query->takeResult());
    m_footer->setText(QString::number(m_model->rowCount()));
    // The first row gets the focus only when one exists; an empty list leaves no current index and
    // the footer shows 0.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, 0));
    placeFooter();
}

void FollowupListDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The footer is placed again on every show. The list itself runs only when showModalList has
    // not already run it.
    placeFooter();
    if (!m_listed)
        guarded([this] { list(); });
}

void FollowupListDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape calls close() directly instead of QDialog's own Escape handling, so the close path,
    // and with it the deletion on close, runs.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FollowupListDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeFooter();
}

void FollowupListDialog::placeFooter()
{
    QHeaderView* header = m_grid->horizontalHeader();
    // sectionViewportPosition is measured from the viewport and turns negative once the column
    // scrolls off to the left. Adding frameWidth moves it to the grid's edge; for example, a frame
    // of 1 and a position of 100 place the label at 101.
    const int left = m_grid->frameWidth() + header->sectionViewportPosition(m_countColumn);
    const int width = header->sectionSize(m_countColumn);
    // left is clamped to 0 and the width to at least 20, with 4 pixels kept off the column. A
    // 120-wide column gives a 116-wide label, and a 10-wide column still gives 20.
    m_footer->setGeometry(qMax(0, left), 0, qMax(20, width - 4), m_footerStrip->height());
    m_footer->setVisible(!m_grid->isColumnHidden(m_countColumn));
}
