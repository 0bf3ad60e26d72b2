/*
 * Builds the footer of the proforma page: an upper-case note limited to 300 characters, then five
 * read-only total fields in a grid with captions. setTotals() keeps the totals and writes each one
 * with four decimals, and setEditable() affects only the note.
 */
#include "proforma_footer_grid.h"

#include "proforma/kalem_bilgileri_model.h"
#include "proforma/proforma_grid_cells.h"
#include "proforma/proforma_key_filter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr int kNoteLength = 300;

} // namespace

ProformaFooterGrid::ProformaFooterGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("alt_bilgiler"));
    QGridLayout* grid = proforma_grid_layout(this);
    auto caption = [this](const QString& text) { return proforma_grid_caption(text, 70, this); };
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("fatura_notu"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(54);
    // Each typed change is upper-cased and cut; when that alters the text it is set again with
    // signals blocked to avoid re-entering this handler, and the cursor is put back, clamped to
    // the new length.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_note->toPlainText();
        const QString upper = proforma_upper_case(text).left(kNoteLength);
        if (upper == text)
            return;
        const int position = m_note->textCursor().position();
        const QSignalBlocker block(m_note);
        m_note->setPlainText(upper);
        QTextCursor cursor = m_note->textCursor();
        cursor.setPosition(qMin(position, static_cast<int>(upper.size())));
        m_note->setTextCursor(cursor);
    });
    grid->addWidget(caption(QStringLiteral("Not")), 0, 0);
    grid->addWidget(m_note, 0, 1);

    const struct
    {
        const char* name;
        const char* caption;
    } totals[] = {
        { "alt_toplam", "Tutar" },
        { "alt_iskonto", "İsk" },
        { "alt_ara_toplam", "A.Top." },
        { "alt_kdv_tutar", "Kdv" },
        { "alt_yekun", "Yekün" },
    };
    // The fields are indexed by the Total enum, so the totals array and the values in setTotals
    // must keep the same order.
    for (int t = 0; t < TotalCount; ++t) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(totals[t].name));
        field->setReadOnly(true);
        field->setAlignment(Qt::AlignRight);
        // Click focus only, so Tab skips these read-only fields.
        field->setFocusPolicy(Qt::ClickFocus);
        m_fields[static_cast<size_t>(t)] = field;
        grid->addWidget(caption(QString::fromUtf8(totals[t].caption)), t + 1, 0);
        grid->addWidget(field, t + 1, 1);
    }
    QFont bold = m_fields[Yekun]->font();
    bold.setBold(true);
    m_fields[Yekun]->setFont(bold);
    grid->setColumnStretch(1, 1);
    // Starts with zero totals shown and the note read-only.
    setTotals({});
    setEditable(false);
}

QString ProformaFooterGrid::note() const
{
    return m_note->toPlainText();
}

void ProformaFooterGrid::setNote(const QString& note)
{
    m_note->setPlainText(note);
}

void ProformaFooterGrid::setTotals(const ProformaTotals& t)
{
    m_totals = t;
    // Same order as the totals array in the constructor.
    const double values[] = { t.alt_toplam, t.alt_iskonto, t.alt_ara_toplam, t.alt_kdv_tutar, t.alt_yekun };
    for (int i = 0; i < TotalCount; ++i)
        m_fields[static_cast<size_t>(i)]->setText(KalemBilgileriModel::fourDecimalsText(values[i]));
}

QString ProformaFooterGrid::totalText(Total total) const
{
    return totalField(total)->text();
}

void ProformaFooterGrid::setEditable(bool editable)
{
    // The total fields stay read-only whatever the edit state.
    m_note->setReadOnly(!editable);
}
