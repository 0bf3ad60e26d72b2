/*
 * Builds the "Listeden Ekle" dialog and wires its parts together. The text box, filled by pasting,
 * by a file or by typing, is read with parse_parts_list on "Önizle". The entries then go to the
 * PartsListImport model (m_rows) through lookUp. The table shows that model through PartsListView,
 * which sorts and filters it, with delegates for choosing a candidate and for colouring the
 * status. "Sepete Ekle" runs addToBasket; while it runs, m_adding and m_lockedWhileAdding keep
 * input disabled, and m_stopRequested carries "Durdur" or Esc into the progress callback.
 */
#include "parts_list_dialog.h"

#include "basket/basket.h"
#include "basket/parts_list.h"
#include "basket/parts_list_import.h"
#include "basket/parts_list_view.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Files larger than this are no parts list (1000 lines are a few tens of kilobytes).
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// The "Bulunan Kod" cell of a row with several candidates: a list of them.
class CandidateDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Item data is the stock code, and the shown text is the matching ChoicesRole text. The
        // code itself is shown when that list is shorter than the code list.
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("secim"));
        // each item as the dealer tells them apart: code, name, supplier, net amount
        const QStringList codes = index.data(PartsListImport::CandidatesRole).toStringList();
        const QStringList texts = index.data(PartsListImport::ChoicesRole).toStringList();
        for (qsizetype i = 0; i < codes.size(); ++i)
            box->addItem(texts.value(i, codes.at(i)), codes.at(i));
        // The popup is as wide as its widest text plus 24 pixels, and at least 300.
        box->view()->setMinimumWidth(qMax(box->view()->sizeHintForColumn(0) + 24, 300));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex&) const override
    {
        // Opens the popup at once, so a single double click shows the choices. The box starts on
        // its first item.
        static_cast<QComboBox*>(editor)->showPopup();
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The chosen code goes back through setData with the edit role, which PartsListImport
        // hands to choose.
        guarded([&] { model->setData(index, static_cast<QComboBox*>(editor)->currentData()); });
    }
};

// The "Durum" cell in the colour of its tone.
class StatusDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The colour starts as the Bad tone's, so Bad and any unknown tone share it.
        QColor colour(0xb7, 0x1c, 0x1c);
        switch (static_cast<PartsListImport::Tone>(index.data(PartsListImport::ToneRole).toInt())) {
        case PartsListImport::Tone::Good:
            colour = QColor(0x1b, 0x6e, 0x20);
            break;
        case PartsListImport::Tone::Choice:
            colour = QColor(0xb2, 0x5e, 0x00);
            break;
        case PartsListImport::Tone::Bad:
            break;
        }
        option->palette.setColor(QPalette::Text, colour);
        // The highlighted text gets the same colour, so a selected row keeps its status colour.
        option->palette.setColor(QPalette::HighlightedText, colour);
        // Bold, as the constructor assumes when it sizes this column.
        option->font.setBold(true);
    }
};

} // namespace

PartsListDialog::PartsListDialog(PageContext page, Basket* basket, QWidget* parent)
    : QDialog(parent)
    , m_basket(basket)
    , m_rows(new PartsListImport(page.connection, this))
{
    setObjectName(QStringLiteral("listeden_ekle"));
    setWindowTitle(QStringLiteral("Listeden Ekle"));
    resize(1280, 640);
    auto* layout = new QVBoxLayout(this);

    auto* hint
        = new QLabel(QStringLiteral("Kodları ve miktarları yapıştırın: Excel'den kopyalanan iki sütun ya da "
                                    "her satırda \"kod;miktar\". Miktar yoksa 1 sayılır."),
            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* top = new QHBoxLayout;
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("metin"));
    m_text->setMaximumHeight(120);
    m_text->setPlaceholderText(QStringLiteral("STOK KODU\tMİKTAR"));
    top->addWidget(m_text, 1);
    auto* topButtons = new QVBoxLayout;
    auto* paste = new QPushButton(QStringLiteral("Panodan Yapıştır"), this);
    auto* file = new QPushButton(QStringLiteral("Dosyadan Oku..."), this);
    auto* preview = new QPushButton(QStringLiteral("Önizle"), this);
    preview->setObjectName(QStringLiteral("onizle"));
    preview->setDefault(false);
    for (QPushButton* b : { paste, file, preview }) {
        // No button becomes the default when it gets focus, so Enter does not trigger it.
        b->setAutoDefault(false);
        topButtons->addWidget(b);
        // Every widget collected here is disabled by setAdding while rows are being added.
        m_lockedWhileAdding << b;
    }
    m_lockedWhileAdding << m_text;
    topButtons->addStretch(1);
    top->addLayout(topButtons);
    layout->addLayout(top);

    m_header = new QLabel(this);
    m_header->setVisible(false);
    layout->addWidget(m_header);

    // the preview's order and filter: the dealer sorts by any column and shows the rows by
    // their status; F3 goes to the next row that needs a decision
    m_view = new PartsListView(this);
    // The table shows the proxy, not m_rows, so its row numbers are view rows. sonrakiKararClick
    // therefore asks m_view for the index.
    m_view->setSourceModel(m_rows);
    auto* filterRow = new QHBoxLayout;
    auto* showLabel = new QLabel(QStringLiteral("Göster:"), this);
    m_show = new QComboBox(this);
    m_show->setObjectName(QStringLiteral("goster"));
    m_show->addItems(PartsListView::showCaptions());
    showLabel->setBuddy(m_show);
    m_next = new QPushButton(QStringLiteral("F3 Sonraki Karar Bekleyen"), this);
    m_next->setObjectName(QStringLiteral("sonraki_karar"));
    m_next->setShortcut(QKeySequence(Qt::Key_F3));
    m_next->setAutoDefault(false);
    filterRow->addWidget(showLabel);
    filterRow->addWidget(m_show);
    filterRow->addWidget(m_next);
    filterRow->addStretch(1);
    layout->addLayout(filterRow);
    m_lockedWhileAdding << m_show << m_next;

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("onizleme"));
    m_table->setModel(m_view);
    m_table->setSortingEnabled(true);
    // Starts in the text's line order.
    m_table->sortByColumn(PartsListImport::SatirColumn, Qt::AscendingOrder);
    m_table->setItemDelegateForColumn(PartsListImport::BulunanColumn, new CandidateDelegate(m_table));
    m_table->setItemDelegateForColumn(PartsListImport::DurumColumn, new StatusDelegate(m_table));
    // The double-click and selected-click edit triggers let the "Bulunan Kod" cell open
    // CandidateDelegate's box.
    set_up_basket_preview(m_table, QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked,
        PartsListImport::UrunColumn);
    m_table->setColumnWidth(PartsListImport::EkleColumn, 44);
    m_table->setColumnWidth(PartsListImport::SatirColumn, 44);
    m_table->setColumnWidth(PartsListImport::KodColumn, 120);
    m_table->setColumnWidth(PartsListImport::MiktarColumn, 55);
    m_table->setColumnWidth(PartsListImport::BulunanColumn, 130);
    m_table->setColumnWidth(PartsListImport::TedarikciColumn, 90);
    m_table->setColumnWidth(PartsListImport::TutarColumn, 150);
    // "Durum" as wide as its longest text (in bold, as drawn); the product names get the rest
    QFont bold = m_table->font();
    bold.setBold(true);
    int durum = 0;
    // Measured over every status and outcome text that PartsListImport can show in this column,
    // plus 12 pixels of padding.
    for (const QString& text : PartsListImport::statusTexts())
        durum = qMax(durum, QFontMetrics(bold).horizontalAdvance(text));
    m_table->setColumnWidth(PartsListImport::DurumColumn, durum + 12);
    // the stock column holds its caption and the longest stock state the server gives
    const QFontMetrics plain(m_table->font());
    // The wider of the longest stock state in the table font and the caption in the header font,
    // plus 16 pixels.
    int stock = plain.horizontalAdvance(QStringLiteral("Sipariş Üzerine"));
    stock = qMax(stock,
        QFontMetrics(m_table->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("Stok Durumu")));
    m_table->setColumnWidth(PartsListImport::StokColumn, stock + 16);
    layout->addWidget(m_table, 1);
    m_lockedWhileAdding << m_table;

    m_bar = add_basket_add_bar(this, layout, QStringLiteral("F2 Sepete Ekle"), QStringLiteral("Esc Vazgeç"),
        { QStringLiteral("Eklenmeyenleri Kopyala") });
    // The copy button is the bar's first extra button. It stays disabled until an add leaves lines
    // out.
    m_copy = m_bar.extras.constFirst();
    m_copy->setEnabled(false);

    connect_guarded(paste, &QPushButton::clicked, this, [this] { yapistirClick(); });
    connect_guarded(file, &QPushButton::clicked, this, [this] { dosyaClick(); });
    connect_guarded(preview, &QPushButton::clicked, this, [this] { onizleClick(); });
    connect_guarded(m_bar.add, &QPushButton::clicked, this, [this] { sepeteEkleClick(); });
    // Only sets the flag; the progress callback passed to addToBasket reads it between two lines.
    connect(m_bar.stop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
    connect_guarded(m_copy, &QPushButton::clicked, this, [this] { kopyalaClick(); });
    connect(m_bar.close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rows, &PartsListImport::tickedChanged, this, [this] { showSummary(); });
    // The combo's index is cast to PartsListView::Show, so showCaptions must list the captions in
    // the enum's order.
    connect(m_show, &QComboBox::currentIndexChanged, this,
        [this](int shown) { m_view->setShow(static_cast<PartsListView::Show>(shown)); });
    connect(m_next, &QPushButton::clicked, this, [this] { sonrakiKararClick(); });
    // Fills the summary for the empty model.
    showSummary();
}

PartsListDialog::~PartsListDialog() = default;

void PartsListDialog::execute(PageContext page, Basket* basket, QWidget* parent)
{
    PartsListDialog dialog(page, basket, parent);
    // The clipboard's text is put in the box but not previewed; the dealer still presses "Önizle".
    dialog.yapistirClick();
    DialogHook::run(dialog, QStringLiteral("Listeden Ekle"));
}

void PartsListDialog::yapistirClick()
{
    const QString text = QApplication::clipboard()->text();
    // A clipboard of blanks leaves the box as it was.
    if (!text.trimmed().isEmpty())
        m_text->setPlainText(text);
}

void PartsListDialog::dosyaClick()
{
    QFileDialog dialog(this, QStringLiteral("Liste Dosyası"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString filter = QStringLiteral("Liste Dosyası (*.csv *.txt);;Tüm Dosyalar (*)");
    dialog.setNameFilter(filter);
    QString path;
    // When DialogHook::run returns a queued answer, only an Ok or Yes answer gives its value as
    // the path. Otherwise the dialog's own result and selection are used.
    if (const auto queued = DialogHook::run(dialog, filter)) {
        if (queued->answer == DialogAnswer::Ok || queued->answer == DialogAnswer::Yes)
            path = queued->value.toString();
    } else if (dialog.result() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        path = dialog.selectedFiles().constFirst();
    }
    if (!path.isEmpty())
        loadFile(path);
}

bool PartsListDialog::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        show_message(QStringLiteral("Dosya açılamadı: %1 !").arg(file.errorString()));
        return false;
    }
    // The size is checked before reading, so an oversized file is never read into memory.
    if (file.size() > kMaxFileSize) {
        show_message(QStringLiteral("Dosya bir parça listesi için çok büyük !"));
        return false;
    }
    QString text;
    QString error;
    if (!decode_parts_list_file(file.readAll(), &text, &error)) {
        show_message(error);
        return false;
    }
    m_text->setPlainText(text);
    // A file that reads well is previewed at once.
    onizleClick();
    return true;
}

void PartsListDialog::onizleClick()
{
    const PartsListParse parsed = parse_parts_list(m_text->toPlainText());
    // On a refused text the preview keeps its previous rows.
    if (!parsed.error.isEmpty()) {
        show_message(parsed.error);
        m_text->setFocus();
        return;
    }
    m_header->setVisible(parsed.headerLine > 0);
    // The text is set even while the label is hidden.
    m_header->setText(QStringLiteral("%1. satır başlık sayıldı, eklenmeyecek.").arg(parsed.headerLine));
    // The new rows have no outcomes yet, so there is nothing to copy.
    m_copy->setEnabled(false);
    // lookUp resets the model and emits tickedChanged, which refreshes the summary.
    m_rows->lookUp(parsed, m_basket->session());
}

void PartsListDialog::sepeteEkleClick()
{
    // Ignores a second request while rows are still being added.
    if (m_adding)
        return;
    if (m_rows->tickedCount() == 0) {
        show_message(QStringLiteral("Sepete eklenecek satır seçilmedi !"));
        return;
    }
    // Clears a stop left over from an earlier run.
    m_stopRequested = false;
    setAdding(true);
    PartsListImport::AddSummary summary;
    const auto finish = [this] {
        setAdding(false);
        // Copying is offered only when some lines did not reach the basket.
        m_copy->setEnabled(!m_rows->notAddedText().isEmpty());
    };
    try {
        summary = m_rows->addToBasket(*m_basket, basket_add_progress(m_bar, m_stopRequested));
    } catch (...) {
        // The dialog is unlocked even when adding throws, and the exception then goes on.
        finish();
        throw;
    }
    finish();
    show_message(basket_add_message(
        summary, QStringLiteral("%1 satır eklenmedi (\"Eklenmeyenleri Kopyala\" ile panoya alınabilir)")));
}

void PartsListDialog::setAdding(bool adding)
{
    m_adding = adding;
    show_basket_adding(m_bar, adding);
    // Disabled on both edges; finish enables it again after adding when there is something to
    // copy.
    m_copy->setEnabled(false);
    for (QWidget* w : m_lockedWhileAdding)
        w->setEnabled(!adding);
    if (!adding)
        showSummary();
}

void PartsListDialog::reject()
{
    if (m_adding) {
        // While adding, Esc or closing only asks for a stop. The dialog stays open until the
        // dealer closes it again.
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

void PartsListDialog::kopyalaClick()
{
    QApplication::clipboard()->setText(m_rows->notAddedText());
}

bool PartsListDialog::sonrakiKararClick()
{
    const QModelIndex current = m_table->currentIndex();
    // The search starts after the current view row, or from the top (-1) when there is none.
    const int row = m_view->nextNeedingDecision(current.isValid() ? current.row() : -1);
    if (row < 0)
        return false;
    // Targets the "Bulunan Kod" cell, so a double click opens the candidate list.
    const QModelIndex target = m_view->index(row, PartsListImport::BulunanColumn);
    m_table->setCurrentIndex(target);
    m_table->scrollTo(target, QAbstractItemView::PositionAtCenter);
    m_table->setFocus();
    return true;
}

void PartsListDialog::showSummary()
{
    const QLocale turkish(QLocale::Turkish);
    // The total is the sum of the ticked rows' net amounts, formatted in Turkish with two
    // decimals: 1234.5 becomes "1.234,50".
    QString text = QStringLiteral("%1 satır okundu; %2 satır sepete eklenecek, toplam %3 TL (Kdv dahil)")
                       .arg(m_rows->rowCount())
                       .arg(m_rows->tickedCount())
                       .arg(turkish.toString(m_rows->tickedTotal(), 'f', 2));
    const int waiting = m_view->needingDecision();
    if (waiting > 0)
        text += QStringLiteral("; %1 satır karar bekliyor (F3)").arg(waiting);
    m_bar.summary->setText(text);
    // F3 stays disabled while adding, even when rows are waiting.
    m_next->setEnabled(waiting > 0 && !m_adding);
}
