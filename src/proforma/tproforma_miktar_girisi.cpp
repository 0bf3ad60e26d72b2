/*
 * Builds the quantity dialog: a ribbon with the F2 and Esc actions sits above a form with one
 * quantity edit and four discount edits, each a NumberEdit in Turkish locale. execute() creates
 * the dialog, fills the edits and runs it through DialogHook. It collects the entry that
 * tamamExecute() emits through entryConfirmed before accepting. A queued Ok answer is replayed by
 * writing its values into the edits and calling tamamExecute() as F2 would.
 */
#include "tproforma_miktar_girisi.h"

#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/ribbon_bar.h"
#include "common/window_actions.h"
#include "proforma/entered_discounts.h"
#include "session/session_state.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// A number edit that shows no decimals for a whole number and only the decimals a value has
// otherwise (a discount of 17.5 stays 17,5).
class NumberEdit final : public QDoubleSpinBox
{
public:
    // Four decimals, with a comma as the decimal point from the Turkish locale; the range starts
    // at 0, so a negative value cannot be entered, and the caller sets the top (999999999 for the
    // quantity, 100 for a discount).
    NumberEdit(const QString& name, double maximum, QWidget* parent)
        : QDoubleSpinBox(parent)
    {
        setObjectName(name);
        setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        setDecimals(4);
        setRange(0, maximum);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAlignment(Qt::AlignRight);
        setValue(0);
    }

    // Formats with all four decimals, then strips trailing zeros and a bare decimal point, then
    // drops group separators: 1200 gives 1.200,0000, then 1.200, then 1200; 17.5 gives 17,5000,
    // then 17,5.
    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        const QChar point = locale().decimalPoint().at(0);
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(1);
        }
        return text.remove(locale().groupSeparator());
    }
};

} // namespace

Tproforma_miktar_girisi::Tproforma_miktar_girisi(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tproforma_miktar_girisi"));
    setWindowTitle(QStringLiteral("Miktar"));
    // Every close frees the dialog, so nothing may use it once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);

    m_tamam = add_window_action(this, QStringLiteral("tamam"), QStringLiteral("F2 Aktar"),
        QStyle::SP_DialogApplyButton, QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    // F2 goes through tamamExecute's check, while Esc only closes, so no entry is emitted.
    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    connect(m_esc, &QAction::triggered, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    auto* ribbon = new RibbonBar(this);
    ribbon->addPage(QStringLiteral("İşlemler"));
    ribbon->addLargeButton(m_tamam);
    ribbon->addLargeButton(m_esc);
    layout->addWidget(ribbon);

    m_group = new QGroupBox(QStringLiteral("Sipariş Miktarı"), this);
    m_group->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* rows = new QFormLayout(m_group);
    m_miktar = new NumberEdit(QStringLiteral("miktar"), 999999999, m_group);
    rows->addRow(QStringLiteral("Miktar"), m_miktar);
    // The discount edits are named isk1 to isk4 and are capped at 100.
    for (int i = 0; i < 4; ++i) {
        m_isk[static_cast<size_t>(i)] = new NumberEdit(QStringLiteral("isk%1").arg(i + 1), 100, m_group);
        rows->addRow(QStringLiteral("İsk %1").arg(i + 1), m_isk[static_cast<size_t>(i)]);
    }
    layout->addWidget(m_group);
    layout->addStretch();
    resize(300, 300);
    m_miktar->setFocus();
    m_miktar->selectAll();
}

std::optional<QuantityEntry> Tproforma_miktar_girisi::execute(
    QWidget* parent, double quantity, const std::array<double, 4>& discounts)
{
    // The lambda writes into this local, and its connection has the dialog as context, so it ends
    // with the dialog.
    std::optional<QuantityEntry> confirmed;
    auto* dialog = new Tproforma_miktar_girisi(parent);
    connect(dialog, &Tproforma_miktar_girisi::entryConfirmed, dialog,
        [&confirmed](const QuantityEntry& entry) { confirmed = entry; });
    dialog->m_miktar->setValue(quantity);
    for (int i = 0; i < 4; ++i)
        dialog->isk(i)->setValue(discounts.at(static_cast<size_t>(i)));
    dialog->m_miktar->selectAll();
    if (const auto queued = DialogHook::run(*dialog, QString())) {
        if (queued->answer == DialogAnswer::Ok) {
            // A single value is read as the quantity alone. A list is read as the quantity
            // followed by up to four discounts, where extra items are ignored and missing ones
            // keep the discounts from the arguments. For {5, 10} the quantity becomes 5 and isk1
            // becomes 10.
            const QVariantList values = queued->value.typeId() == QMetaType::QVariantList
                ? queued->value.toList()
                : QVariantList { queued->value };
            if (!values.isEmpty())
                dialog->m_miktar->setValue(values.at(0).toDouble());
            for (int i = 0; i < 4 && i + 1 < values.size(); ++i)
                dialog->isk(i)->setValue(values.at(i + 1).toDouble());
            dialog->tamamExecute();
        }
        // The dialog is closed here unless tamamExecute accepted and hid it; a replayed quantity
        // of 0 or a non-Ok answer leaves it open, so it is closed and confirmed stays empty.
        if (dialog->isVisible() || dialog->result() != QDialog::Accepted)
            dialog->close();
    }
    return confirmed;
}

void Tproforma_miktar_girisi::tamamExecute()
{
    // a value still being typed counts
    m_miktar->interpretText();
    for (QDoubleSpinBox* edit : m_isk)
        edit->interpretText();
    // Only a quantity of exactly 0 is refused; the discounts are never checked, so all-zero
    // discounts pass.
    if (m_miktar->value() == 0) {
        show_message(QStringLiteral("Miktar Belirtmelisiniz !"));
        m_miktar->setFocus();
        m_miktar->selectAll();
        return;
    }
    QuantityEntry entry;
    entry.quantity = m_miktar->value();
    for (int i = 0; i < 4; ++i)
        entry.discounts.isk[static_cast<size_t>(i)] = isk(i)->value();
    // Emitting before accept() lets execute()'s listener store the entry while the dialog still
    // exists.
    emit entryConfirmed(entry);
    accept();
}

void Tproforma_miktar_girisi::keyPressEvent(QKeyEvent* event)
{
    // Handling Esc here makes it close the dialog from any child widget, along the same path as
    // the esc action, instead of QDialog's own reject.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
