/*
 * Builds the nine-row criteria editor from a fixed table, with a caption, a line edit and an
 * optional ellipsis button in each row, and converts between the editors and a CatalogueCriteria.
 * An event filter on every editor records the focused row and handles Enter and Delete before the
 * typed-key filter sees the key. m_focusedRow is kept by that filter, by the ellipsis buttons and
 * by focusRow, and the Delete rules read it. Completion models exist only for the rows marked to
 * complete, so the completion calls do nothing for the other rows.
 */
#include "criteria_grid.h"

#include "catalogue/typed_key_filter.h"

#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>
#include <QValidator>

namespace {

struct RowDef
{
    const char* name;
    const char* caption;
    // The limit is applied only when it is above 0.
    int maxLength; // 0: no limit of its own
    bool upperCase;
    // A read-only row cannot be typed into; its text comes from setRows, for example after a
    // picker.
    bool readOnly;
    bool ellipsis;
    // Only these rows get a completion model and completer.
    bool completes;
};

// in the order of the grid
const RowDef kRowDefs[kCriteriaRowCount] = {
    { "stok_kodu", "Stok Kodu", 30, true, false, false, false },
    { "oem_no", "OEM Kodu", 30, true, false, false, false },
    { "urun_adi", "Ürün Adı", 255, true, false, false, false },
    { "tdrk", "Tedarikçi", 0, true, false, true, true },
    { "arac_marka", "Araç Marka", 0, false, false, true, false },
    { "arac_model", "Araç Model ", 0, false, false, true, true },
    { "ana_urun_grubu", "Ana Ürün Grubu", 100, true, true, true, true },
    { "alt_urun_grubu1", "Alt Ürün Grubu1", 100, true, true, true, true },
    { "alt_urun_grubu2", "Alt Ürün Grubu2", 100, true, true, true, true },
};

// Rows shown in upper case hold upper case, whatever way the text came in.
class UpperCaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // The text is rewritten in place and always accepted, so the validator never refuses a
        // key; it only changes case.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

CriteriaGrid::CriteriaGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bilgiler"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(1);
    layout->setVerticalSpacing(1);

    for (int i = 0; i < kCriteriaRowCount; ++i) {
        const RowDef& def = kRowDefs[i];
        const QString name = QString::fromLatin1(def.name);
        // Rows are stored by index, and the index is cast to CriteriaRow elsewhere, so the table
        // order must match the enum order.
        Row& row = m_rows[static_cast<std::size_t>(i)];

        row.caption = new QLabel(QString::fromUtf8(def.caption), this);
        row.caption->setObjectName(name + QStringLiteral("_baslik"));
        // The width comes from m_rowHeaderWidth at build time; setRowHeaderWidth changes it for
        // every caption later.
        row.caption->setFixedWidth(m_rowHeaderWidth);
        row.caption->setAutoFillBackground(true);
        row.caption->setStyleSheet(QStringLiteral("QLabel { background: #eef2f7; padding-left: 4px; }"));
        layout->addWidget(row.caption, i, 0);

        row.editor = new QLineEdit(this);
        row.editor->setObjectName(name);
        if (def.maxLength > 0)
            row.editor->setMaxLength(def.maxLength);
        if (def.upperCase)
            row.editor->setValidator(new UpperCaseValidator(row.editor));
        row.editor->setReadOnly(def.readOnly);
        // The grid filters each editor's events, so Enter and Delete are handled before the editor
        // sees them.
        row.editor->installEventFilter(this);
        layout->addWidget(row.editor, i, 1);
        // textEdited fires on user edits only, so setValue and setRows never emit rowEdited.
        connect(row.editor, &QLineEdit::textEdited, this,
            [this, i] { emit rowEdited(static_cast<CriteriaRow>(i)); });

        if (def.completes) {
            row.completions = new QStringListModel(this);
            // The completer matches the row's model regardless of case and shows its matches in a
            // popup.
            auto* completer = new QCompleter(row.completions, row.editor);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setCompletionMode(QCompleter::PopupCompletion);
            row.editor->setCompleter(completer);
        }

        if (def.ellipsis) {
            row.button = new QToolButton(this);
            row.button->setObjectName(name + QStringLiteral("_buton"));
            row.button->setText(QStringLiteral("…"));
            // The button never takes the focus, so the editor keeps it; the click handler
            // therefore records the row itself.
            row.button->setFocusPolicy(Qt::NoFocus);
            row.button->setFixedWidth(22);
            layout->addWidget(row.button, i, 2);
            connect(row.button, &QToolButton::clicked, this, [this, i] {
                m_focusedRow = static_cast<CriteriaRow>(i);
                // The button is passed as the anchor for the picker popup.
                emit ellipsisClicked(static_cast<CriteriaRow>(i), m_rows[static_cast<std::size_t>(i)].button);
            });
        }
    }
    // Column 1, the editors, takes the spare width, and an empty row below the last one takes the
    // spare height, so the rows stay at the top.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(kCriteriaRowCount, 1);
}

CatalogueCriteria CriteriaGrid::rows() const
{
    CatalogueCriteria c;
    for (int i = 0; i < kCriteriaRowCount; ++i)
        criteria_row(c, static_cast<CriteriaRow>(i)) = value(static_cast<CriteriaRow>(i));
    return c;
}

void CriteriaGrid::setRows(const CatalogueCriteria& criteria)
{
    for (int i = 0; i < kCriteriaRowCount; ++i)
        setValue(static_cast<CriteriaRow>(i), criteria_row(criteria, static_cast<CriteriaRow>(i)));
}

QString CriteriaGrid::value(CriteriaRow row) const
{
    return editor(row)->text();
}

void CriteriaGrid::setValue(CriteriaRow row, const QString& value)
{
    QLineEdit* e = editor(row);
    // The text is set only when it differs, because setText also moves the cursor and clears the
    // undo history.
    if (e->text() != value)
        e->setText(value);
}

QLineEdit* CriteriaGrid::editor(CriteriaRow row) const
{
    return m_rows[static_cast<std::size_t>(row)].editor;
}

QLabel* CriteriaGrid::caption(CriteriaRow row) const
{
    return m_rows[static_cast<std::size_t>(row)].caption;
}

QToolButton* CriteriaGrid::ellipsisButton(CriteriaRow row) const
{
    return m_rows[static_cast<std::size_t>(row)].button;
}

void CriteriaGrid::focusRow(CriteriaRow row, bool openEditor)
{
    m_focusedRow = row;
    QLineEdit* e = editor(row);
    e->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first key typed replaces the whole value.
    if (openEditor)
        e->selectAll();
}

QStringList CriteriaGrid::completionList(CriteriaRow row) const
{
    const QStringListModel* model = m_rows[static_cast<std::size_t>(row)].completions;
    // Rows without completion give an empty list.
    return model ? model->stringList() : QStringList();
}

void CriteriaGrid::setCompletionList(CriteriaRow row, const QStringList& items)
{
    if (QStringListModel* model = m_rows[static_cast<std::size_t>(row)].completions)
        model->setStringList(items);
}

void CriteriaGrid::emptyCompletionLists(const CompletionListsToEmpty& lists)
{
    // Only the lists the rule flagged are emptied; the others keep their items.
    if (lists.alt_urun_grubu1)
        setCompletionList(CriteriaRow::alt_urun_grubu1, {});
    if (lists.alt_urun_grubu2)
        setCompletionList(CriteriaRow::alt_urun_grubu2, {});
    if (lists.arac_model)
        setCompletionList(CriteriaRow::arac_model, {});
}

void CriteriaGrid::setRowHeaderWidth(int width)
{
    m_rowHeaderWidth = width;
    for (const Row& row : m_rows)
        row.caption->setFixedWidth(width);
}

int CriteriaGrid::rowOf(const QObject* editor) const
{
    // A linear scan over the nine editors; -1 means the object is not an editor.
    for (int i = 0; i < kCriteriaRowCount; ++i)
        if (m_rows[static_cast<std::size_t>(i)].editor == editor)
            return i;
    return -1;
}

bool CriteriaGrid::bilgilerKeyPress(QLineEdit* editor, QKeyEvent* event)
{
    // the upper-case rows turn letters into upper case themselves
    return apply_typed_key_filter(editor, event, false);
}

bool CriteriaGrid::bilgilerKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit searchRequested();
        return true;
    case Qt::Key_Delete: {
        // Delete with a modifier is left to the editor.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
            return false;
        CatalogueCriteria c = rows();
        // The rule decides by the focused row and changes the copy; no result means Delete stays
        // an ordinary editing key.
        const auto lists = criteria_after_delete_key(c, static_cast<int>(m_focusedRow));
        if (!lists)
            return false; // rows 0 to 2: the ordinary editing key
        // The rows are written back first and the lists emptied after.
        setRows(c);
        emptyCompletionLists(*lists);
        return true;
    }
    default:
        return false;
    }
}

bool CriteriaGrid::eventFilter(QObject* watched, QEvent* event)
{
    const int row = rowOf(watched);
    // Events of any object that is not a row editor go to the base filter.
    if (row < 0)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Focus entering an editor makes that row the current one.
        m_focusedRow = static_cast<CriteriaRow>(row);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key press also sets the row, so the Delete rule acts on the row that got the key.
        m_focusedRow = static_cast<CriteriaRow>(row);
        // Enter and Delete are tried first, then the typed-key filter; returning true stops the
        // key from reaching the editor.
        if (bilgilerKeyDown(key))
            return true;
        if (bilgilerKeyPress(m_rows[static_cast<std::size_t>(row)].editor, key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
