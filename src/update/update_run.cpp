/*
 * Drives one update as a chain of asynchronous steps: start fetches the manifest, fetchSignature
 * fetches its signature, checkOffer verifies it and compares versions, startDownload streams the
 * archive into a temporary folder beside the program folder, and install hands the archive to
 * install_release. Each step continues from the previous reply's finished handler, with one reply
 * in m_reply at a time. Every path ends in finish.
 */
#include "update_run.h"

#include "data/deployment_settings.h"
#include "platform/program_identity.h"
#include "update/release_signature.h"
#include "update/update_installer.h"
#include "update/update_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// the manifest and its signature are small texts
constexpr qint64 max_text_size = 64 * 1024;
// room kept free besides the archive
constexpr qint64 spare_bytes = 1 << 20;

// Gives 0 when the reply has no HTTP status, as when no response arrived, so the 404 and 400
// checks leave the decision to the network error.
int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// An answered request is described by its status and reason phrase, e.g. "HTTP 503 Service
// Unavailable"; otherwise the network layer's error text is used.
QString faultOf(QNetworkReply* reply)
{
    const int status = statusOf(reply);
    if (status >= 400)
        return QStringLiteral("HTTP %1 %2")
            .arg(status)
            .arg(QString::fromLatin1(
                reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
    return reply->errorString();
}

} // namespace

UpdateRunSettings update_run_settings(const QString& programFolder, const DeploymentSettings& deployment)
{
    UpdateRunSettings s;
    s.config_server = deployment.config_server;
    s.program_folder = programFolder;
    s.program_file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    s.own_version = program_identity().version;
    s.public_key = trusted_release_key(deployment);
    return s;
}

UpdateRun::UpdateRun(UpdateRunSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{ }

// Disconnects before aborting so that the abort's finished signal reaches no handler of this
// object while it is being destroyed.
UpdateRun::~UpdateRun()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

// Failed and Cancelled fall through to the shared failure text after the switch.
QString UpdateRun::outcome_text(Outcome outcome)
{
    switch (outcome) {
    case Outcome::None:
        return {};
    case Outcome::Installed:
        return QStringLiteral("Güncelleme tamamlandı ...");
    case Outcome::NotNewer:
        return QStringLiteral("Yeni sürüm mevcut değil.");
    case Outcome::NoUpdate:
        return QStringLiteral("Sunucu da hiç bir güncelleme bulunamadı..");
    case Outcome::ConnectionFailed:
        return QStringLiteral("Sunucu veya güncelleme bağlantısı kurulamadı");
    case Outcome::FileNotFound:
        return QStringLiteral("Güncelleştirme için dosya bulunamadı.");
    case Outcome::Failed:
    case Outcome::Cancelled:
        break;
    }
    return QStringLiteral("Güncelleme yüklemesi yapılamadı");
}

QString UpdateRun::programPath() const
{
    return QDir(m_settings.program_folder).filePath(m_settings.program_file);
}

void UpdateRun::log(const QString& text) const
{
    append_update_log(m_settings.program_folder, text);
}

void UpdateRun::setStage(Stage stage)
{
    m_stage = stage;
    emit stageChanged(stage);
}

// Runs at most once per run: the Finished guard makes later calls, such as one from a reply that
// finishes after a cancel, do nothing.
void UpdateRun::finish(Outcome outcome, const QString& reason)
{
    if (m_stage == Stage::Finished)
        return;
    // The reply is disconnected before the abort so that its finished handlers do not call back
    // into a run that is ending.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    m_archive.close();
    m_work.reset(); // the download (and anything else of this run) goes
    m_outcome = outcome;
    m_reason = reason;
    log(reason.isEmpty() ? outcome_text(outcome) : outcome_text(outcome) + QStringLiteral(": ") + reason);
    setStage(Stage::Finished);
    emit finished();
}

// Redirects are followed unless they lower security, and a reply that receives nothing for
// timeout_ms fails. The new reply replaces m_reply, so one transfer is tracked at a time.
QNetworkReply* UpdateRun::get(const QString& url)
{
    QNetworkRequest request { QUrl(url) };
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_settings.timeout_ms);
    m_reply = m_network.get(request);
    return m_reply;
}

// Starts only from Idle: a finished run stays finished, so another attempt needs a new UpdateRun.
void UpdateRun::start()
{
    if (m_stage != Stage::Idle)
        return;
    log(QStringLiteral("Güncelleme denetimi başladı; geçerli sürüm %1").arg(m_settings.own_version));
    setStage(Stage::Checking);
    // A missing manifest (404) means NoUpdate, whereas a missing signature in fetchSignature is
    // Failed.
    fetchText(release_manifest_url(m_settings.config_server),
        { Outcome::NoUpdate, QStringLiteral("sunucuda güncelleme bildirimi yok"),
            QStringLiteral("bildirim alınamadı: "), QStringLiteral("bildirim çok büyük") },
        [this](const QByteArray& text) {
            m_manifestText = text;
            fetchSignature();
        });
}

void UpdateRun::fetchSignature()
{
    fetchText(release_signature_url(m_settings.config_server),
        { Outcome::Failed, QStringLiteral("bildirimin imzası yok"), QStringLiteral("imza alınamadı: "),
            QStringLiteral("imza çok büyük") },
        [this](const QByteArray& text) {
            m_signatureText = text;
            checkOffer();
        });
}

void UpdateRun::fetchText(
    const QString& url, const TextFaults& faults, const std::function<void(const QByteArray&)>& received)
{
    QNetworkReply* reply = get(url);
    // The handler clears m_reply before any finish, so finish does not abort a reply that is
    // already done; the captured pointer keeps the reply usable here.
    connect(reply, &QNetworkReply::finished, this, [this, reply, faults, received] {
        reply->deleteLater();
        m_reply = nullptr;
        // Tested first because a cancel works by aborting the reply, and that abort's error must
        // not be reported as a connection failure.
        if (m_cancelled)
            return finish(Outcome::Cancelled, QStringLiteral("kullanıcı vazgeçti"));
        // A 404 also counts as an error, so it is tested before the general check.
        if (statusOf(reply) == 404)
            return finish(faults.missing_outcome, faults.missing);
        if (reply->error() != QNetworkReply::NoError || statusOf(reply) >= 400)
            return finish(Outcome::ConnectionFailed, faults.not_fetched + faultOf(reply));
        // Reading one byte past the limit detects an oversized text: a 70,000-byte reply yields
        // 65,537 bytes, which is more than 65,536.
        const QByteArray text = reply->read(max_text_size + 1);
        if (text.size() > max_text_size)
            return finish(Outcome::Failed, faults.too_large);
        received(text);
    });
}

void UpdateRun::checkOffer()
{
    QString error;
    // The signature covers the raw manifest bytes and is checked before they are parsed, so a
    // manifest whose signature fails is never parsed.
    if (!verify_release_signature(m_manifestText, m_signatureText, m_settings.public_key, &error))
        return finish(Outcome::Failed, QStringLiteral("bildirimin imzası geçersiz (%1)").arg(error));
    const std::optional<ReleaseManifest> manifest = ReleaseManifest::parse(m_manifestText, &error);
    if (!manifest)
        return finish(Outcome::Failed, QStringLiteral("bildirim okunamadı (%1)").arg(error));
    m_offered = *manifest;
    log(QStringLiteral("Bildirimin imzası güvenilen anahtarla doğrulandı (sürüm %1)").arg(m_offered.version));
    // An invalid own version, or an offer equal to or older than it, ends the run as NotNewer:
    // with 1.3.0 installed, offers of 1.3.0 and 1.2.9 are not downloaded.
    if (!is_valid_version(m_settings.own_version)
        || compare_versions(m_offered.version, m_settings.own_version) <= 0)
        return finish(Outcome::NotNewer,
            QStringLiteral("yayımlanan sürüm %1, geçerli sürüm %2")
                .arg(m_offered.version, m_settings.own_version));
    log(QStringLiteral("Yeni sürüm bulundu: %1 (%2, %3 bayt, SHA-256 %4)")
            .arg(m_offered.version, m_offered.file)
            .arg(m_offered.size)
            .arg(QString::fromLatin1(m_offered.sha256)));
    startDownload();
}

void UpdateRun::startDownload()
{
    setStage(Stage::Downloading);
    // beside the program folder: the disk the new folder will be on
    const QFileInfo folder(QDir::cleanPath(m_settings.program_folder));
    const QString parent = folder.absolutePath();
    const qint64 available
        = m_settings.free_space ? m_settings.free_space(parent) : QStorageInfo(parent).bytesAvailable();
    // A negative figure means the free space is unknown, and the check is skipped. The archive
    // needs its size plus 1 MiB: 10,000,000 bytes need 11,048,576 bytes free.
    if (available >= 0 && available < m_offered.size + spare_bytes)
        return finish(Outcome::Failed,
            QStringLiteral("diskte yer yok: %1 bayt gerekli, %2 bayt boş")
                .arg(m_offered.size + spare_bytes)
                .arg(available));
    // Creates a hidden folder such as "/opt/.dervani-indirme-" followed by six random characters;
    // the folder and the archive in it go when finish resets m_work.
    m_work = std::make_unique<QTemporaryDir>(
        QDir(parent).filePath(QStringLiteral(".") + folder.fileName() + QStringLiteral("-indirme-XXXXXX")));
    if (!m_work->isValid())
        return finish(Outcome::Failed,
            QStringLiteral("program klasörünün yanına yazılamıyor: ") + m_work->errorString());
    m_archive.setFileName(QDir(m_work->path()).filePath(m_offered.file));
    if (!m_archive.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return finish(Outcome::Failed, m_archive.fileName() + QStringLiteral(": ") + m_archive.errorString());
    m_received = 0;
    m_downloadFault.clear();
    emit downloadProgress(0, m_offered.size);
    QNetworkReply* reply = get(release_archive_url(m_settings.config_server, m_offered.file));
    connect(reply, &QNetworkReply::readyRead, this, &UpdateRun::receive);
    connect(reply, &QNetworkReply::finished, this, &UpdateRun::downloadFinished);
}

// Appends whatever the reply has buffered to the archive. Once a fault is recorded it does nothing
// more, and downloadFinished reports that fault.
void UpdateRun::receive()
{
    if (!m_reply || !m_downloadFault.isEmpty())
        return;
    if (statusOf(m_reply) >= 400)
        return; // the error page is not the archive
    while (m_reply->bytesAvailable() > 0) {
        const QByteArray data = m_reply->read(256 * 1024);
        // The announced size is a hard limit: with 1,000 bytes announced and 900 received, a
        // 200-byte chunk is refused unwritten and the download is aborted.
        if (m_received + data.size() > m_offered.size) {
            m_downloadFault = QStringLiteral("sunucu bildirilenden büyük bir dosya gönderiyor");
            m_reply->abort();
            return;
        }
        if (m_archive.write(data) != data.size()) {
            m_downloadFault = m_archive.fileName() + QStringLiteral(": ") + m_archive.errorString();
            m_reply->abort();
            return;
        }
        m_received += data.size();
    }
    emit downloadProgress(m_received, m_offered.size);
}

// Drains the rest of the body, then decides in this order: cancel, a fault from receive, a missing
// file, a network or HTTP error, a failing flush, a short file. The fault comes before the error
// because receive's own abort also sets a reply error.
void UpdateRun::downloadFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    receive();
    reply->deleteLater();
    m_reply = nullptr;
    if (m_cancelled)
        return finish(Outcome::Cancelled, QStringLiteral("kullanıcı indirmeden vazgeçti"));
    if (!m_downloadFault.isEmpty())
        return finish(Outcome::Failed, m_downloadFault);
    if (statusOf(reply) == 404)
        return finish(Outcome::FileNotFound, QStringLiteral("sunucuda paket yok: ") + m_offered.file);
    if (reply->error() != QNetworkReply::NoError || statusOf(reply) >= 400)
        return finish(Outcome::ConnectionFailed,
            QStringLiteral("indirme %1 baytta kesildi: %2").arg(m_received).arg(faultOf(reply)));
    if (!m_archive.flush()) {
        return finish(Outcome::Failed, m_archive.fileName() + QStringLiteral(": ") + m_archive.errorString());
    }
    m_archive.close();
    // A short file is refused here; a longer one never gets this far, because receive aborts it.
    if (m_received != m_offered.size)
        return finish(Outcome::Failed,
            QStringLiteral("paket eksik indi: %1 bayt, bildirilen %2 bayt")
                .arg(m_received)
                .arg(m_offered.size));
    log(QStringLiteral("Paket indirildi: %1, %2 bayt (sürüm %3)")
            .arg(m_offered.file)
            .arg(m_received)
            .arg(m_offered.version));
    // the installation blocks; let the window show the stage first
    setStage(Stage::Installing);
    QTimer::singleShot(0, this, &UpdateRun::install);
}

// Blocks this thread until install_release returns, and installProgress is emitted from within it.
void UpdateRun::install()
{
    InstallRequest request;
    request.program_folder = m_settings.program_folder;
    request.program_file = m_settings.program_file;
    request.own_version = m_settings.own_version;
    request.manifest = m_offered;
    request.archive_path = m_archive.fileName();
    request.free_space = m_settings.free_space;
    request.progress = [this](qint64 done, qint64 total) { emit installProgress(done, total); };
    const InstallResult result = install_release(request);
    if (!result.ok)
        return finish(Outcome::Failed, result.reason);
    m_keptFolder = result.kept_folder;
    log(QStringLiteral(
        "Dervani %1 kuruldu; önceki program klasörü yeni sürümle ilk başarılı girişe kadar saklanıyor: %2")
            .arg(m_offered.version, m_keptFolder));
    finish(Outcome::Installed);
}

// Only a check or a download can be cancelled. With a reply in flight, its finished handler sees
// m_cancelled and finishes the run; between replies the run finishes at once.
void UpdateRun::cancel()
{
    if (m_stage != Stage::Checking && m_stage != Stage::Downloading)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
    else
        finish(Outcome::Cancelled, QStringLiteral("kullanıcı vazgeçti"));
}
