/*
 * Builds the stock note dialog and stores what the customer writes. The constructor lays out the
 * action ribbon, the picture column with its two buttons and the read-only stock rows above the
 * note box; setStock fills those rows and showModalNote shows the dialog. Resim Ekle asks for a
 * JPEG through ask_picture_file, loadPicture keeps it in m_picture and showPicture draws it, while
 * Temizle drops it. kaydetExecute picks one of the two insert queries by whether m_picture holds a
 * picture, then shows a message and closes.
 */
#include "tyeni_stok_aciklama_girisi.h"

#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/window_actions.h"
#include "data/query.h"
#include "followups/followup_statements.h"
#include "session/session_state.h"

#include <QAction>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The shared picture open dialog (`OpenPictureDialog1`): the chosen file, or an empty text.
QString ask_picture_file(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Velmora Yazılım Sistemleri"));
    dialog.setObjectName(QStringLiteral("OpenPictureDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QString filter = QStringLiteral("Jpg Dosyaları (*.jpg *.jpeg *.JPG *.JPEG)");
    dialog.setNameFilter(filter);
    // When DialogHook::run yields a queued answer, that answer stands in for the user: only Ok or
    // Yes gives the queued value as the path, and any other answer gives an empty text.
    if (const auto queued = DialogHook::run(dialog, filter)) {
        if (queued->answer != DialogAnswer::Ok && queued->answer != DialogAnswer::Yes)
            return {};
        return queued->value.toString();
    }
    // Without a queued answer the dialog's own result decides; an accepted dialog with no selected
    // file also gives an empty text, which Button1Click ignores.
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// The maxLength given here matches the cut that setStock applies, so a row never holds more than
// its limit.
QLineEdit* readOnlyRow(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

Tyeni_stok_aciklama_girisi::Tyeni_stok_aciklama_girisi(PageContext context, QWidget* parent)
    : QDialog(parent)
    , m_context(context)
    , m_noteInsert(std::make_unique<Query>(m_context.connection))
    , m_noteWithPictureInsert(std::make_unique<Query>(m_context.connection))
{
    setObjectName(QStringLiteral("Tyeni_stok_aciklama_girisi"));
    setWindowTitle(QStringLiteral("Stok Açıklaması"));
    // WA_DeleteOnClose makes every close() path (F2, Esc, the hook) destroy the dialog, so no
    // pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the title hint is set, so the frame has no close button of its own and leaving goes
    // through F2 or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(760, 470);

    m_kaydet = add_window_action(this, QStringLiteral("kaydet"), QStringLiteral("F2 Kaydet"),
        QStyle::SP_DialogSaveButton, QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(this, QStringLiteral("esc"), QStringLiteral("Esc Vazgeç"),
        QStyle::SP_DialogCancelButton, QKeySequence(Qt::Key_Escape));
    connect_guarded(m_kaydet, &QAction::triggered, this, [this] { kaydetExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });

    QVBoxLayout* layout = add_action_ribbon(this, { m_kaydet, m_esc });

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 6);
    auto* left = new QVBoxLayout;
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image5"));
    // The label stays 220 by 220; showPicture scales the image to its contents rect, ignoring the
    // aspect ratio.
    m_image->setFixedSize(220, 220);
    m_image->setFrameShape(QFrame::StyledPanel);
    m_image->setAlignment(Qt::AlignCenter);
    left->addWidget(m_image);
    m_addPicture = new QPushButton(QStringLiteral("Resim Ekle"), this);
    m_addPicture->setObjectName(QStringLiteral("Button1"));
    m_clearPicture = new QPushButton(QStringLiteral("Temizle"), this);
    m_clearPicture->setObjectName(QStringLiteral("Button2"));
    for (QPushButton* b : { m_addPicture, m_clearPicture }) {
        // With autoDefault off, Enter in the dialog does not press Resim Ekle or Temizle.
        b->setAutoDefault(false);
        left->addWidget(b);
    }
    left->addStretch();
    connect_guarded(m_addPicture, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect_guarded(m_clearPicture, &QPushButton::clicked, this, [this] { Button2Click(); });
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* rows = new QFormLayout;
    m_stokKodu = readOnlyRow(this, QStringLiteral("stok_kodu"), 30);
    m_urunMarka = readOnlyRow(this, QStringLiteral("urun_marka"), 30);
    m_urunIsmi = readOnlyRow(this, QStringLiteral("urun_ismi"), 255);
    rows->addRow(QStringLiteral("Stok Kodu"), m_stokKodu);
    rows->addRow(QStringLiteral("Tedarikçi"), m_urunMarka);
    rows->addRow(QStringLiteral("Ürün İsmi"), m_urunIsmi);
    right->addLayout(rows);
    m_group = new QGroupBox(QStringLiteral("Bu Ürün Hakkında Bilgilerinizi Bizimle Paylaşın."), this);
    m_group->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* groupLayout = new QVBoxLayout(m_group);
    m_memo = new QPlainTextEdit(m_group);
    m_memo->setObjectName(QStringLiteral("RzMemo1"));
    // Tab moves the focus on instead of typing a tab into the note.
    m_memo->setTabChangesFocus(true);
    groupLayout->addWidget(m_memo);
    right->addWidget(m_group, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
    // Focus starts in the note because the rows above it are read-only.
    m_memo->setFocus();
}

Tyeni_stok_aciklama_girisi::~Tyeni_stok_aciklama_girisi() = default;

void Tyeni_stok_aciklama_girisi::setStock(
    const QString& stokKodu, const QString& tedarikci, const QString& urunAdi)
{
    // Example: "ab-12" shows as "AB-12"; longer texts are cut to 30, 30 and 255 characters, the
    // same limits the rows carry.
    m_stokKodu->setText(stokKodu.toUpper().left(30));
    m_urunMarka->setText(tedarikci.left(30));
    m_urunIsmi->setText(urunAdi.left(255));
    // Back to the start, so a long product name shows its beginning rather than its end.
    m_urunIsmi->setCursorPosition(0);
}

void Tyeni_stok_aciklama_girisi::showModalNote()
{
    // The dialog is closed when DialogHook::run returns a result that tests true; with
    // WA_DeleteOnClose that also frees it.
    if (DialogHook::run(*this, m_stokKodu->text()))
        close();
}

void Tyeni_stok_aciklama_girisi::Button1Click()
{
    const QString path = ask_picture_file(this);
    // An empty path (a cancel or a refused queued answer) leaves the current picture as it is.
    if (!path.isEmpty())
        loadPicture(path);
}

bool Tyeni_stok_aciklama_girisi::loadPicture(const QString& path)
{
    QString error;
    // load_note_picture reports failure through an empty optional and fills error with the text
    // shown to the user.
    std::optional<NotePicture> picture = load_note_picture(path, &error);
    if (!picture) {
        show_message(error);
        return false;
    }
    // The old picture is replaced only after the new one has loaded.
    m_picture = std::move(picture);
    showPicture();
    return true;
}

void Tyeni_stok_aciklama_girisi::Button2Click()
{
    m_picture.reset();
    showPicture();
}

void Tyeni_stok_aciklama_girisi::showPicture()
{
    if (!m_picture) {
        m_image->clear();
        return;
    }
    // Scaled again on each call, so the drawing follows the label's contents rect; resizeEvent
    // calls this after a resize.
    m_image->setPixmap(QPixmap::fromImage(m_picture->image.scaled(
        m_image->contentsRect().size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void Tyeni_stok_aciklama_girisi::kaydetExecute()
{
    const QString note = m_memo->toPlainText();
    const QString customer = m_context.session.cari_kodu;
    // With a picture, the statement is built with its picture flag true and the bytes are bound as
    // param0; without one, the plain insert runs. Each query is cleared before its statement is
    // set.
    if (m_picture) {
        m_noteWithPictureInsert->clear();
        m_noteWithPictureInsert->setSql(note_insert_statement(note, customer, m_stokKodu->text(), true));
        m_noteWithPictureInsert->setParam(QStringLiteral("param0"), m_picture->bytes);
        m_noteWithPictureInsert->execSql();
    } else {
        m_noteInsert->clear();
        m_noteInsert->setSql(note_insert_statement(note, customer, m_stokKodu->text(), false));
        m_noteInsert->execSql();
    }
    // If execSql throws, this message and close() are skipped and the dialog stays open with the
    // note.
    show_message(
        QStringLiteral("Kayıt Yapıldı. Sistem Yöneticisi En Kısa Zaman içerisinde Sisteme Aktif Edecektir."));
    close();
}

void Tyeni_stok_aciklama_girisi::escExecute()
{
    close();
}

void Tyeni_stok_aciklama_girisi::keyPressEvent(QKeyEvent* event)
{
    // Esc calls close() instead of QDialog's default reject(), so it takes the same path as
    // escExecute.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tyeni_stok_aciklama_girisi::resizeEvent(QResizeEvent* event)
{
    // The base handles the resize first, so contentsRect() already has the new size when
    // showPicture scales.
    QDialog::resizeEvent(event);
    showPicture();
}
