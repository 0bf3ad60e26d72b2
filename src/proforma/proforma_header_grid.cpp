/*
 * Builds the header grid from the kRows table, one caption and one editor per row, with a
 * QDateEdit for the invoice date and a QLineEdit for every other row. The grid installs itself as
 * the event filter of each editor, so focus and key events flow through eventFilter: navigation
 * keys go to ust_bilgiKeyDown first, and the character filter runs only when the key was not used
 * for moving. header() and setHeader() copy the rows to and from a ProformaHeader. The card number
 * is kept in m_kartNo as well as shown in its read-only field.
 */
#include "proforma_header_grid.h"

#include "common/window_actions.h"
#include "proforma/proforma_grid_cells.h"
#include "proforma/proforma_key_filter.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The empty date: the date edit's lowest value, shown as a blank.
const QDate kEmptyDate(1899, 12, 30);

// One row's declaration: the object name given to the editor (caption labels get a "caption_"
// prefix), the caption text, a maximum length where 0 means no limit is set, and whether
// keep_upper_case is applied.
struct RowDef
{
    const char* name;
    const char* caption;
    int maxLength;
    bool upperCase;
};

// Indexed by ProformaHeaderGrid::Row, so the entries must stay in the enum's order; "Kart No" and
// "Fatura Tarihi" have a length of 0 because their editors are not length-limited line edits.
const RowDef kRows[] = {
    { "kart_no", "Kart No", 0, false },
    { "fatura_tarihi", "Fatura Tarihi", 0, false },
    { "musteri_kodu", "Firma Kodu", 50, true },
    { "unvani", "Ünvanı", 255, true },
    { "vergi_dairesi", "Vergi Dairesi", 50, false },
    { "vergi_no", "Vergi No", 30, true },
    { "adres", "Adres", 255, true },
    { "plaka", "Plaka", 50, true },
};

} // namespace

QString ProformaHeaderGrid::rowName(Row row)
{
    // Names are plain ASCII, so Latin-1 decoding is enough; captions such as "Ünvanı" need UTF-8.
    return QString::fromLatin1(kRows[row].name);
}

QString ProformaHeaderGrid::rowCaption(Row row)
{
    return QString::fromUtf8(kRows[row].caption);
}

ProformaHeaderGrid::ProformaHeaderGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ust_bilgi"));
    QGridLayout* grid = proforma_grid_layout(this);
    for (int r = 0; r < RowCount; ++r) {
        const RowDef& decl = kRows[r];
        QLabel* caption = proforma_grid_caption(QString::fromUtf8(decl.caption), 100, this);
        caption->setObjectName(QStringLiteral("caption_") + QString::fromLatin1(decl.name));
        QWidget* editor = nullptr;
        // The date row uses the lowest allowed date as its empty value: QDateEdit shows the
        // special value text (a single space) whenever the date equals the minimum, so 1899-12-30
        // shows as a blank.
        if (r == FaturaTarihi) {
            m_date = new QDateEdit(this);
            m_date->setCalendarPopup(true);
            m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            m_date->setMinimumDate(kEmptyDate);
            m_date->setSpecialValueText(QStringLiteral(" "));
            m_date->setDate(kEmptyDate);
            editor = m_date;
        } else {
            auto* edit = new QLineEdit(this);
            if (decl.maxLength > 0)
                edit->setMaxLength(decl.maxLength);
            if (decl.upperCase)
                keep_upper_case(edit);
            // The card number is never edited by hand, and setEditable starts its loop after
            // KartNo, so this field stays read-only in both modes; "-1" matches m_kartNo's initial
            // "none".
            if (r == KartNo) {
                edit->setReadOnly(true);
                edit->setText(QStringLiteral("-1"));
            }
            editor = edit;
        }
        editor->setObjectName(QString::fromLatin1(decl.name));
        // Every editor's events pass through eventFilter, which finds the row with rowOf.
        editor->installEventFilter(this);
        m_captions[static_cast<size_t>(r)] = caption;
        m_editors[static_cast<size_t>(r)] = editor;
        grid->addWidget(caption, r, 0);
        grid->addWidget(editor, r, 1);
    }
    // Only the editor column stretches, so captions keep their minimum width of 100 pixels.
    grid->setColumnStretch(1, 1);
    // The grid starts in browse state; this also turns off the calendar popup switched on above.
    setEditable(false);
}

QLineEdit* ProformaHeaderGrid::lineEdit(Row row) const
{
    // Null for the date row, which is why text() and setText() check the pointer.
    return qobject_cast<QLineEdit*>(editor(row));
}

ProformaHeader ProformaHeaderGrid::header() const
{
    ProformaHeader h;
    // The card number comes from m_kartNo, not from the field's text. fatura_notu is left empty
    // here and is filled by the caller from the footer.
    h.kart_no = m_kartNo;
    h.fatura_tarihi = faturaTarihi();
    h.musteri_kodu = text(MusteriKodu);
    h.unvani = text(Unvani);
    h.vergi_dairesi = text(VergiDairesi);
    h.vergi_no = text(VergiNo);
    h.adres = text(Adres);
    h.plaka = text(Plaka);
    return h;
}

void ProformaHeaderGrid::setHeader(const ProformaHeader& h)
{
    // The note is not set here; the footer grid holds it.
    setKartNo(h.kart_no);
    setFaturaTarihi(h.fatura_tarihi);
    setText(MusteriKodu, h.musteri_kodu);
    setText(Unvani, h.unvani);
    setText(VergiDairesi, h.vergi_dairesi);
    setText(VergiNo, h.vergi_no);
    setText(Adres, h.adres);
    setText(Plaka, h.plaka);
}

void ProformaHeaderGrid::setKartNo(qint64 number)
{
    m_kartNo = number;
    // For example, -1 shows as "-1", which is the value meaning no stored proforma.
    lineEdit(KartNo)->setText(QString::number(number));
}

QDate ProformaHeaderGrid::faturaTarihi() const
{
    // Maps the blank minimum date back to an invalid QDate, so callers test emptiness with
    // isValid(); setFaturaTarihi does the reverse.
    return m_date->date() == kEmptyDate ? QDate() : m_date->date();
}

void ProformaHeaderGrid::setFaturaTarihi(const QDate& date)
{
    m_date->setDate(date.isValid() ? date : kEmptyDate);
}

QString ProformaHeaderGrid::text(Row row) const
{
    const QLineEdit* e = lineEdit(row);
    return e ? e->text() : QString();
}

void ProformaHeaderGrid::setText(Row row, const QString& text)
{
    if (QLineEdit* e = lineEdit(row))
        e->setText(text);
}

void ProformaHeaderGrid::setEditable(bool editable)
{
    m_editable = editable;
    // Starts at FaturaTarihi so KartNo stays read-only; the date row gives no line edit, so it is
    // handled after the loop.
    for (int r = FaturaTarihi; r < RowCount; ++r) {
        if (QLineEdit* e = lineEdit(static_cast<Row>(r)))
            e->setReadOnly(!editable);
    }
    m_date->setReadOnly(!editable);
    // In browse state the popup is turned off as well, since a read-only date edit would still
    // open it.
    m_date->setCalendarPopup(editable);
}

void ProformaHeaderGrid::focusRow(Row row, bool openEditor)
{
    // Set here as well as on FocusIn, so focusedRow() is right even before the focus event
    // arrives.
    m_focusedRow = row;
    QWidget* e = editor(row);
    e->setFocus(Qt::OtherFocusReason);
    if (openEditor) {
        // The date row has no line edit, so the date edit's own text is selected instead.
        if (QLineEdit* line = lineEdit(row))
            line->selectAll();
        else
            m_date->selectAll();
    }
}

ProformaHeaderGrid::Row ProformaHeaderGrid::rowOf(QObject* editor) const
{
    for (int r = 0; r < RowCount; ++r)
        if (m_editors[static_cast<size_t>(r)] == editor)
            return static_cast<Row>(r);
    // RowCount means the object is none of this grid's editors.
    return RowCount;
}

bool ProformaHeaderGrid::ust_bilgiKeyPress(QLineEdit* edit, QKeyEvent* event)
{
    return apply_proforma_key_filter(edit, event);
}

bool ProformaHeaderGrid::ust_bilgiKeyDown(Row row, QKeyEvent* event)
{
    const bool enter = is_plain_enter(event);
    // Checked before the general Enter/Down rule, so the last row hands the focus to the line grid
    // instead of moving to a following row.
    if (row == Plaka && (enter || event->key() == Qt::Key_Down)) {
        emit leaveToLines();
        return true;
    }
    // Down is not taken on the date row, and Up is not taken there either (next rule), so the date
    // edit keeps those keys for stepping its value.
    if (enter || (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && row != FaturaTarihi)) {
        focusRow(static_cast<Row>(row + 1));
        return true;
    }
    // The row > KartNo condition keeps the first row from moving to row -1.
    if ((event->key() == Qt::Key_Up && row != FaturaTarihi && row > KartNo)
        || (event->key() == Qt::Key_Backtab && row > KartNo)) {
        focusRow(static_cast<Row>(row - 1));
        return true;
    }
    return false;
}

bool ProformaHeaderGrid::eventFilter(QObject* watched, QEvent* event)
{
    const Row row = rowOf(watched);
    // Events of objects that are not editors pass through untouched.
    if (row == RowCount)
        return QWidget::eventFilter(watched, event);
    // Any focus change records the row, whether it comes from the mouse or from the keyboard.
    if (event->type() == QEvent::FocusIn)
        m_focusedRow = row;
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Navigation is tried first, so Enter and Tab move the focus before the character filter sees
    // them.
    if (ust_bilgiKeyDown(row, key))
        return true;
    // The character filter runs only on editable line edits, so nothing is filtered on read-only
    // rows or on the date edit.
    if (QLineEdit* edit = lineEdit(row); edit && !edit->isReadOnly() && ust_bilgiKeyPress(edit, key))
        return true;
    return QWidget::eventFilter(watched, event);
}
