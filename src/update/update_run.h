#pragma once

#include "update/release_manifest.h"

#include <QByteArray>
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

struct DeploymentSettings;
class QNetworkReply;
class QTemporaryDir;

struct UpdateRunSettings
{
    // base address of the maker's configuration web server
    QString config_server;
    QString program_folder;
    // the program file's name in the program folder
    QString program_file;
    QString own_version;
    // the trusted public key (raw 32 bytes)
    QByteArray public_key;
    // free bytes on the disk of a path; empty: the disk's own figure
    std::function<qint64(const QString& path)> free_space;
    // a transfer that receives nothing for this long fails
    int timeout_ms = 30000;
};

// The settings of this program's update: its folder, its file, its version, the deployment's
// configuration server and trusted key.
UpdateRunSettings update_run_settings(const QString& programFolder, const DeploymentSettings& deployment);

// One update, from the manifest to the installed program: reads the manifest and its
// signature from the configuration web server, checks the signature against the trusted key
// and the version against the program's own, downloads the archive beside the program folder
// (with progress, cancellable), and installs it (update_installer.h). Every step and every
// failure, with its reason, goes to the update log "dervani.log". The window of the update
// (`UpdateWizard`) only shows what it does.
class UpdateRun final : public QObject
{
    Q_OBJECT

public:
    enum class Stage
    {
        Idle,
        Checking,
        Downloading,
        Installing,
        Finished
    };
    enum class Outcome
    {
        None,
        Installed, // "Güncelleme tamamlandı ..."
        NotNewer, // "Yeni sürüm mevcut değil."
        NoUpdate, // "Sunucu da hiç bir güncelleme bulunamadı.."
        ConnectionFailed, // "Sunucu veya güncelleme bağlantısı kurulamadı"
        FileNotFound, // "Güncelleştirme için dosya bulunamadı."
        Failed, // "Güncelleme yüklemesi yapılamadı"
        Cancelled, // the same text
    };

    explicit UpdateRun(UpdateRunSettings settings, QObject* parent = nullptr);
    ~UpdateRun() override;

    // Starts the update; finished() follows (also on failure).
    void start();
    // Stops a check or a download; an installation already under way is not interrupted.
    void cancel();

    Stage stage() const { return m_stage; }
    Outcome outcome() const { return m_outcome; }
    // The outcome's text for the user.
    QString outcomeText() const { return outcome_text(m_outcome); }
    // Why the update failed (the log's wording); empty when it did not.
    const QString& reason() const { return m_reason; }
    // The release offered, once the manifest's signature has been checked.
    const ReleaseManifest& offered() const { return m_offered; }
    bool hasOffer() const { return !m_offered.version.isEmpty(); }
    // The old program folder kept beside the new one.
    const QString& keptFolder() const { return m_keptFolder; }
    // The program file of the installed release.
    QString programPath() const;

    static QString outcome_text(Outcome outcome);

signals:
    void stageChanged(UpdateRun::Stage stage);
    // bytes of the archive received, of its announced size
    void downloadProgress(qint64 received, qint64 total);
    // bytes unpacked and copied into the new folder, of all
    void installProgress(qint64 done, qint64 total);
    void finished();

private:
    void setStage(Stage stage);
    void finish(Outcome outcome, const QString& reason = {});
    void log(const QString& text) const;
    QNetworkReply* get(const QString& url);
    void fetchSignature();
    // What the log says when a text of the release (the manifest, its signature) cannot be had.
    struct TextFaults
    {
        Outcome missing_outcome; // the server has no such text (404)
        QString missing;
        QString not_fetched; // followed by the network's reason
        QString too_large;
    };
    // Fetches a small text of the release and hands it to `received`; ends the run on a fault.
    void fetchText(
        const QString& url, const TextFaults& faults, const std::function<void(const QByteArray&)>& received);
    void checkOffer();
    void startDownload();
    void receive();
    void downloadFinished();
    void install();

    UpdateRunSettings m_settings;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    Stage m_stage = Stage::Idle;
    Outcome m_outcome = Outcome::None;
    QString m_reason;
    QByteArray m_manifestText;
    QByteArray m_signatureText;
    ReleaseManifest m_offered;
    std::unique_ptr<QTemporaryDir> m_work;
    QFile m_archive;
    qint64 m_received = 0;
    bool m_cancelled = false;
    QString m_downloadFault;
    QString m_keptFolder;
};
