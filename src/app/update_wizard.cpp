/*
 * Reads a small key=value update manifest from the configuration server and shows in a dialog
 * whether it offers another version; it downloads and installs nothing. parse_offered_update turns
 * the text into an OfferedUpdate, and start fetches the manifest, parses it and fills the status
 * label and the details box. execute shows the dialog through DialogHook and also runs start when
 * the hook returns true.
 */
#include "update_wizard.h"

#include "app/server_list.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "data/failure.h"
#include "data/http_client.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

OfferedUpdate parse_offered_update(const QString& text)
{
    OfferedUpdate m;
    // Splits on either LF or CRLF, so a manifest from either kind of file gives clean lines.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' and lines that start with '='; the value is everything after the
        // first '=', so it may itself contain '='.
        if (eq <= 0)
            continue;
        // Keys are trimmed and lower-cased, so "Surum = 2.3" sets version to "2.3"; a key seen
        // twice keeps its last value, and unknown keys are ignored.
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("surum"))
            m.version = value;
        else if (key == QLatin1String("dosya"))
            m.file = value;
        else if (key == QLatin1String("boyut"))
            m.size = value;
        else if (key == QLatin1String("sha256"))
            m.sha256 = value;
    }
    return m;
}

UpdateWizard::UpdateWizard(const QString& configServer, QWidget* parent)
    : QDialog(parent)
    , m_configServer(configServer)
{
    setObjectName(QStringLiteral("WebUpdateWizard1"));
    setWindowTitle(QStringLiteral("Program Güncelleme"));
    resize(520, 320);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Mevcut uygulama güncelleştirmelerini kontrol etmek için Başlat'a basın"), this);
    m_status->setWordWrap(true);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    layout->addWidget(m_status);
    m_details = new QPlainTextEdit(this);
    m_details->setReadOnly(true);
    m_details->setPlainText(QStringLiteral("Geçerli sürüm: %1").arg(QLatin1String(kOwnVersion)));
    layout->addWidget(m_details, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = new QPushButton(QStringLiteral("Başlat"), this);
    m_exit = new QPushButton(QStringLiteral("Çıkış"), this);
    buttons->addWidget(m_start);
    buttons->addWidget(m_exit);
    layout->addLayout(buttons);
    connect_guarded(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
}

void UpdateWizard::execute()
{
    if (DialogHook::run(*this, m_status->text())) {
        // a test answering the wizard still sees what it would have offered
        start();
    }
}

void UpdateWizard::start()
{
    // Disabled as soon as start runs and never enabled again, so each wizard checks only once.
    m_start->setEnabled(false);
    QStringList details;
    details << QStringLiteral("Geçerli sürüm: %1").arg(QLatin1String(kOwnVersion));
    OfferedUpdate manifest;
    try {
        manifest = parse_offered_update(http_get_text(update_manifest_url(m_configServer)));
    } catch (const Failure& f) {
        m_status->setText(QStringLiteral("Sunucu veya güncelleme bağlantısı kurulamadı"));
        details << f.message();
        // A fetch failure shows the current version and the failure's message, and no manifest
        // field.
        m_details->setPlainText(details.join(QLatin1Char('\n')));
        return;
    }
    // A manifest with no version line, or any text that did not parse, is reported as no update
    // found.
    if (manifest.version.isEmpty()) {
        m_status->setText(QStringLiteral("Sunucu da hiç bir güncelleme bulunamadı.."));
    } else if (manifest.version == QLatin1String(kOwnVersion)) {
        m_status->setText(QStringLiteral("Yeni sürüm mevcut değil."));
    } else {
        m_status->setText(QStringLiteral("Yeni sürüm mevcut."));
        details << QStringLiteral("Yeni sürüm: %1").arg(manifest.version);
        details << QStringLiteral("Yüklenecek dosyalar: %1 (%2 bayt)").arg(manifest.file, manifest.size);
        details << QStringLiteral("SHA-256: %1").arg(manifest.sha256);
        details << QStringLiteral("Güncellemeyi sistem yöneticiniz yayımlanan dosyadan, özetini doğrulayarak yükler.");
    }
    m_details->setPlainText(details.join(QLatin1Char('\n')));
}

QString UpdateWizard::statusText() const
{
    return m_status->text();
}

QString UpdateWizard::detailsText() const
{
    return m_details->toPlainText();
}
