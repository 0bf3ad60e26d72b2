/*
 * Builds the proforma line grid: a table view over KalemBilgileriModel with a delegate for the
 * cell editors and the "Stok Kodu" button, a painted footer with three sums, a navigator bar and a
 * popup menu. Cell edits pass through the delegate into the model's setData inside guarded(). Row
 * moves and the edit, post, refresh and cancel steps are handled here; append, delete, correct and
 * the stock button only emit signals for the page. setEditable switches the model and the edit
 * controls together. The footer repaints when the lines change, a column is resized or the table
 * scrolls sideways.
 */
#include "proforma_line_grid.h"

#include "common/failure_funnel.h"
#include "common/grid_navigator.h"
#include "common/navigator_moves.h"
#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_key_filter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

const QLocale& turkish()
{
    // A static local, so the locale is built once and shared by every parse and format.
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// A number typed with the decimal comma (or a point), thousands separators allowed.
std::optional<double> parseNumber(const QString& typed)
{
    QString t = typed.trimmed();
    // An empty cell counts as zero, so clearing a number cell writes 0 rather than rejecting the
    // edit.
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    // The Turkish form, with a decimal comma, is tried first; the C locale, with a decimal point,
    // is the fallback.
    double v = turkish().toDouble(t, &ok);
    if (ok)
        return v;
    v = QLocale::c().toDouble(t, &ok);
    if (ok)
        return v;
    // No value at all: setModelData then leaves the cell as it was.
    return std::nullopt;
}

} // namespace

// Editors of the cells: text rows in upper case and cut to their length; number rows take a
// number in the Turkish form. The "Stok Kodu" cell paints its ellipsis button.
class ProformaLineGrid::Delegate final : public QStyledItemDelegate
{
public:
    Delegate(ProformaLineGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    { }

    static QRect buttonRect(const QRect& cell)
    {
        // At most 20 px wide, or half the cell for narrow cells. A 120 px cell gets 20 px; a 30 px
        // cell gets 15.
        const int w = qMin(20, cell.width() / 2);
        // Right-aligned and inset by one pixel. With cell.right() = 119 and w = 20, the button
        // starts at x = 100 and is 19 px wide.
        return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, cell.height() - 2);
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        const int column = index.column();
        // Number columns are right-aligned; the Kdv column takes at most two digits, so a rate is
        // a whole number from 0 to 99.
        if (KalemBilgileriModel::numberField(column)) {
            edit->setAlignment(Qt::AlignRight);
            // a whole rate: what the column shows is what is priced
            if (column == KalemBilgileriModel::Kdv)
                edit->setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), edit));
        } else {
            // "Stok Kodu" takes 50 characters, "Ürün Adı" 255, and every other text column 20.
            edit->setMaxLength(column == KalemBilgileriModel::StokKodu ? 50
                    : column == KalemBilgileriModel::UrunAdi           ? 255
                                                                       : 20);
            // keep_upper_case also enforces the maximum length set above, including for pasted
            // text.
            keep_upper_case(edit);
        }
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        const QVariant value = index.data(Qt::EditRole);
        if (KalemBilgileriModel::numberField(index.column())) {
            // Four decimals, then trailing zeros, a trailing comma and group separators are
            // removed. For 1234.5: "1.234,5000" becomes "1.234,5", then "1234,5"; for 12:
            // "12,0000" becomes "12", so parseNumber reads back the same value.
            QString text = turkish().toString(value.toDouble(), 'f', 4);
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(turkish().decimalPoint()))
                text.chop(1);
            edit->setText(text.remove(turkish().groupSeparator()));
        } else {
            edit->setText(value.toString());
        }
        // Selected so that typing replaces the old value.
        edit->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        if (KalemBilgileriModel::numberField(index.column())) {
            const std::optional<double> value = parseNumber(edit->text());
            // Unreadable text is dropped and the model keeps its value.
            if (!value)
                return;
            // unchanged: nothing to price again
            if (*value == index.data(Qt::EditRole).toDouble() && !m_grid->model()->line(index.row()).blank)
                return;
            // A blank row gets past the check above even when the value equals the shown zero, so
            // typing 0 into a new row still reaches setData.
            guarded([&] { model->setData(index, *value); });
            return;
        }
        // Text columns are always written, with no check for an unchanged value.
        guarded([&] { model->setData(index, edit->text()); });
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The button is drawn only in the "Stok Kodu" column and only while the model takes edits;
        // in the browse state the cell looks plain.
        if (index.column() != KalemBilgileriModel::StokKodu || !m_grid->model()->isEditable())
            return;
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // A left press inside the button emits stockButtonClicked and consumes the event, so it
        // neither moves the selection nor opens the editor. Any other press goes to the default
        // handling.
        if (index.column() == KalemBilgileriModel::StokKodu && m_grid->model()->isEditable()
            && event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton
                && buttonRect(option.rect).contains(mouse->position().toPoint())) {
                const int row = index.row();
                emit m_grid->stockButtonClicked(row);
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

private:
    ProformaLineGrid* m_grid;
};

// The footer row: the three sums, each under its column.
class ProformaLineGrid::Footer final : public QWidget
{
public:
    Footer(ProformaLineGrid* grid)
        : QWidget(grid)
        , m_grid(grid)
    {
        setObjectName(QStringLiteral("footer"));
        setFixedHeight(fontMetrics().height() + 8);
    }

    static int column(int sum)
    {
        // The sum index maps 0, 1 and 2 to the "TL Tutarı", "Net Tutar" and "Kdv Tutar" columns;
        // text() and footerText() use the same order.
        return sum == 0 ? KalemBilgileriModel::TlTutari
            : sum == 1  ? KalemBilgileriModel::NetTutar
                        : KalemBilgileriModel::KdvTutar;
    }

    QString text(int sum) const
    {
        // The sums are fetched again on each paint, so the footer always matches the model; a sum
        // without a value draws an empty text.
        const ProformaFooterSums sums = m_grid->model()->footerSums();
        const std::optional<double>& value = sum == 0 ? sums.tl_tutar
            : sum == 1                                ? sums.net_tutar
                                                      : sums.kdv_tutar;
        return value ? KalemBilgileriModel::fourDecimalsText(*value) : QString();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xf0, 0xf4, 0xf8));
        p.setPen(QColor(0xc8, 0xd2, 0xdc));
        p.drawLine(rect().topLeft(), rect().topRight());
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        const QHeaderView* header = m_grid->table()->horizontalHeader();
        // sectionViewportPosition already includes the horizontal scroll, and the viewport's x
        // adds the vertical header's width, so each sum lines up with its column.
        const int offset = m_grid->table()->viewport()->x();
        for (int sum = 0; sum < 3; ++sum) {
            const int c = column(sum);
            const QRect cell(
                offset + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.drawText(cell.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text(sum));
        }
    }

private:
    ProformaLineGrid* m_grid;
};

ProformaLineGrid::ProformaLineGrid(KalemBilgileriModel* model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("cxGrid_kalem_bilgileri"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("cxgrid_kalem_hareketler"));
    m_table->setModel(model);
    m_table->setItemDelegate(new Delegate(this));
    m_table->setSortingEnabled(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a focused cell start editing it directly.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->verticalHeader()->setFixedWidth(14);
    m_table->horizontalHeader()->setHighlightSections(false);
    // One width per column, in the model's column order.
    const int widths[] = { 120, 260, 70, 60, 45, 85, 100, 55, 55, 55, 55, 95, 85, 100 };
    for (int c = 0; c < KalemBilgileriModel::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_table, 1);

    m_footer = new Footer(this);
    layout->addWidget(m_footer);
    // The three connections below repaint the footer when the sums change or when their columns
    // move on screen.
    auto repaintFooter = [this] { m_footer->update(); };
    connect(model, &KalemBilgileriModel::linesChanged, this, repaintFooter);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, repaintFooter);
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("navigator"));
    buildNavigator(bar);
    layout->addWidget(bar);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("popup_proforma_fatura"));
    m_sil = m_popup->addAction(QStringLiteral("Sil"));
    m_sil->setObjectName(QStringLiteral("Sil4"));
    m_duzelt = m_popup->addAction(QStringLiteral("Düzelt"));
    m_duzelt->setObjectName(QStringLiteral("Dzelt1"));
    connect(m_sil, &QAction::triggered, this, &ProformaLineGrid::deleteRequested);
    connect(m_duzelt, &QAction::triggered, this, &ProformaLineGrid::correctRequested);
    connect(m_table, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_popup->popup(m_table->viewport()->mapToGlobal(pos)); });
    // The grid starts read-only; the page turns editing on when it enters the edit state.
    setEditable(false);
}

void ProformaLineGrid::buildNavigator(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(1);
    // The edit buttons come after the shared navigator moves. Their names are keys of m_navigator,
    // the step names of move() and the names setEditable switches.
    const NavigatorMove edits[] = {
        { "append", "+", "Ekle" },
        { "delete", "\xe2\x88\x92", "Sil" },
        { "edit", "\xe2\x9c\x8e", "Düzelt" },
        { "post", "\xe2\x9c\x93", "Kaydet" },
        { "cancel", "\xe2\x9c\x97", "Vazgeç" },
        { "refresh", "\xe2\x9f\xb3", "Yenile" },
    };
    std::vector<NavigatorMove> buttons(navigator_moves().begin(), navigator_moves().end());
    buttons.insert(buttons.end(), std::begin(edits), std::end(edits));
    for (const NavigatorMove& b : buttons) {
        QToolButton* button = navigator_button(bar, b);
        const QString name = button->objectName();
        button->setFixedSize(24, 20);
        row->addWidget(button);
        m_navigator.insert(name, button);
        // Each click runs inside the failure funnel, with its button's name as the step.
        connect_guarded(button, &QToolButton::clicked, this, [this, name] { move(name); });
    }
    row->addStretch();
}

void ProformaLineGrid::move(const QString& step)
{
    // A page is the number of rows that fit in the viewport, at least 1. A 300 px viewport with 24
    // px rows gives 12.
    const int page
        = qMax(1, m_table->viewport()->height() / qMax(1, m_table->verticalHeader()->defaultSectionSize()));
    const int target = navigator_move_target(step, focusedRow(), m_model->rowCount(), page);
    // Only a non-negative target moves the focus; any other result falls through to the edit
    // steps, matched by name.
    if (target >= 0)
        setFocusedRow(target);
    else if (step == QLatin1String("append"))
        emit appendRequested();
    else if (step == QLatin1String("delete"))
        emit deleteRequested();
    else if (step == QLatin1String("edit")) {
        // Opens the editor only when a cell is current, so a table with no current index does
        // nothing.
        if (m_table->currentIndex().isValid())
            m_table->edit(m_table->currentIndex());
    } else if (step == QLatin1String("post") || step == QLatin1String("refresh")) {
        // the open editor hands its value over when it loses the focus
        m_table->setFocus();
        // Both repaints pick up a value the editor has just handed over.
        m_table->viewport()->update();
        m_footer->update();
    } else if (step == QLatin1String("cancel")) {
        // a row opened for typing and left empty goes away
        const int row = focusedRow();
        m_table->setFocus();
        // Only a blank row is removed; a row that has values stays as it is.
        if (row >= 0 && row < m_model->rowCount() && m_model->line(row).blank)
            m_model->removeLine(row);
    }
}

QString ProformaLineGrid::footerText(int sum) const
{
    return m_footer->text(sum);
}

int ProformaLineGrid::focusedRow() const
{
    // With no current cell, row 0 is reported whenever there are lines, so a first action works
    // before any click; -1 only when the table is empty.
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid())
        return current.row();
    return m_model->rowCount() > 0 ? 0 : -1;
}

void ProformaLineGrid::setFocusedRow(int row)
{
    // Rows out of range are ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept so that a row move doesn't jump back to the first column.
    const int column = m_table->currentIndex().isValid() ? m_table->currentIndex().column() : 0;
    m_table->setCurrentIndex(m_model->index(row, column));
}

void ProformaLineGrid::setEditable(bool editable)
{
    m_model->setEditable(editable);
    // Only these five buttons and the two popup actions follow the state; the move buttons stay
    // enabled while browsing.
    for (const char* name : { "append", "delete", "edit", "post", "cancel" })
        m_navigator.value(QString::fromLatin1(name))->setEnabled(editable);
    m_sil->setEnabled(editable);
    m_duzelt->setEnabled(editable);
    m_table->viewport()->update();
}

QRect ProformaLineGrid::stockButtonRect(int row) const
{
    // Uses the same rectangle as paint and editorEvent, so a click at this spot lands on the
    // button.
    return Delegate::buttonRect(m_table->visualRect(m_model->index(row, KalemBilgileriModel::StokKodu)));
}
