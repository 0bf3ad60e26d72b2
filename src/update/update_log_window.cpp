/*
 * Loads the update log once, at construction, into a read-only text view: at most its last 2 MiB,
 * cut to whole lines and scrolled to the end. If the file cannot be opened, the view shows why
 * instead.
 */
#include "update_log_window.h"

#include "common/dialog_hook.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The newest part of a long log is what an administrator reads.
constexpr qint64 kShownBytes = 2 * 1024 * 1024;

} // namespace

UpdateLogWindow::UpdateLogWindow(const QString& logPath, QWidget* parent)
    : QDialog(parent)
    , m_path(logPath)
{
    setObjectName(QStringLiteral("guncelleme_gunlugu"));
    setWindowTitle(QFileInfo(logPath).fileName());
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("Kapat"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_text->setPlainText(QStringLiteral("%1 okunamadı: %2").arg(logPath, file.errorString()));
        return;
    }
    QByteArray bytes;
    // A 5 MiB log is read from its 3 MiB mark, and the partial line there is dropped. If the read
    // part has no newline, indexOf gives -1, so the whole read part is kept.
    if (file.size() > kShownBytes) {
        file.seek(file.size() - kShownBytes);
        bytes = file.readAll();
        bytes = bytes.mid(bytes.indexOf('\n') + 1); // from a whole line on
    } else {
        bytes = file.readAll();
    }
    m_text->setPlainText(QString::fromUtf8(bytes));
    // Scrolled only after the text is set, so the maximum counts every line.
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}

UpdateLogWindow::~UpdateLogWindow() = default;

void UpdateLogWindow::execute()
{
    m_text->moveCursor(QTextCursor::End);
    // Moves the cursor to the end and passes the dialog, with the last 2,000 characters of the
    // shown text, to DialogHook::run.
    DialogHook::run(*this, m_text->toPlainText().right(2000));
}
