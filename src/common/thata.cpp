/*
 * The error report dialog: addLine puts lines into the memo and lines() reads them back for every
 * action. Save writes them as Windows-1254 with CR LF, mail builds a mailto URL to the support
 * address, print hands them to print_lines, and Esc closes. Each action runs through
 * connect_guarded, so a thrown Failure reaches the failure handler instead of escaping the slot.
 * showEvent and done hide every wait frame, and execute does the same when DialogHook answers
 * without showing the dialog.
 */
#include "thata.h"

#include "data/failure.h"
#include "dialog_helpers.h"
#include "dialog_hook.h"
#include "failure_funnel.h"
#include "mail_compose.h"
#include "memo.h"
#include "platform/cp1254.h"
#include "print_lines.h"
#include "save_file_dialog.h"
#include "session/session_state.h"
#include "support_mail.h"
#include "tbekle.h"
#include "url_opener.h"

#include <QAction>
#include <QFile>
#include <QStyle>

namespace {

// A report can come in the middle of a long operation that showed the main window's wait frame.
void hideWaitFrame()
{
    Tbekle::hideAll();
}

} // namespace

Thata::Thata(const SessionState& session, QWidget* parent)
    : MemoDialog(QStringLiteral("Thata"), QStringLiteral("Hata Raporu"), QSize(533, 316), parent)
    , m_session(session)
{
    memo()->setObjectName(QStringLiteral("JvMemo1"));
    QFont bold = memo()->font();
    bold.setBold(true);
    memo()->setFont(bold);

    m_kaydet = addWindowAction(
        QStringLiteral("kaydet"), QStringLiteral("F2  Kaydet"), { QKeySequence(Qt::Key_F2) }, true);
    m_email = addWindowAction(
        QStringLiteral("email"), QStringLiteral("F3  Mail Gönder"), { QKeySequence(Qt::Key_F3) }, true);
    m_yazdir = addWindowAction(
        QStringLiteral("yazdir"), QStringLiteral("F4  Yazdır"), { QKeySequence(Qt::Key_F4) }, true);
    m_esc = addWindowAction(
        QStringLiteral("esc"), QStringLiteral("Esc Çıkış"), { QKeySequence(Qt::Key_Escape) }, true);
    m_kaydet->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_email->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_yazdir->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    m_esc->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    // a failure of an action (no printer, no mail program) goes to the failure handler
    connect_guarded(m_kaydet, &QAction::triggered, this, [this] { kaydetExecute(); });
    connect_guarded(m_email, &QAction::triggered, this, [this] { emailExecute(); });
    connect_guarded(m_yazdir, &QAction::triggered, this, [this] { yazdirExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });
}

void Thata::addLine(const QString& line)
{
    memo()->addLine(line);
}

QStringList Thata::lines() const
{
    return memo()->lines();
}

void Thata::execute()
{
    if (DialogHook::run(*this, lines().join(QLatin1Char('\n')))) {
        // answered without being shown: what showing and closing would have done
        hideWaitFrame();
        hideWaitFrame();
    }
}

void Thata::kaydetExecute()
{
    // An empty path means the user cancelled, and nothing is written.
    const QString path
        = ask_save_file_name(this, QStringLiteral("Hata Dosyası (*.HTA)"), QStringLiteral("HTA"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = cp1254_encode(lines().join(QStringLiteral("\r\n")));
    QFile file(path);
    // Short-circuits: a failed open skips the write, and a short write or a failed flush counts as
    // not written; the file's error is checked again after close.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        show_error_report(m_session, QStringLiteral("Dosya Oluşturulamadı !"));
}

void Thata::emailExecute()
{
    // The subject is the customer code followed by a fixed suffix, e.g. "C100-…"; the body is the
    // lines joined with CR LF.
    const QUrl url = mailto_url(support_mail_address(m_session.program_folder),
        m_session.cari_kodu + QStringLiteral("-Dervani Sipariş Hatası"),
        lines().join(QStringLiteral("\r\n")));
    if (!open_url_externally(url))
        throw Failure(QStringLiteral("EMailError"), QStringLiteral("E-posta programı açılamadı !"));
}

void Thata::yazdirExecute()
{
    print_lines(lines());
}

void Thata::escExecute()
{
    close();
}

void Thata::showEvent(QShowEvent* event)
{
    // Hidden before the base class shows the dialog, so no wait frame covers the report.
    hideWaitFrame();
    MemoDialog::showEvent(event);
}

void Thata::done(int result)
{
    // done runs for accept, reject and close alike, so every way out hides the frames.
    hideWaitFrame();
    MemoDialog::done(result);
}
