/*
 * Shows one update run and lets the user cancel it, retry after a failure, restart into the new
 * program or read the log. Each start creates a fresh UpdateRun from the same settings and wires
 * its stage, progress and finished signals to the labels, the two bars and the buttons; every
 * decision about the update is made by the run. The run starts by itself when the window is first
 * shown, and while it runs the window cannot be closed, only asked to stop.
 */
#include "update_wizard.h"

#include "common/dialog_hook.h"
#include "common/url_opener.h"
#include "platform/program_restart.h"
#include "update/update_log.h"
#include "update/update_log_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// the steps of the total progress: check, download, installation
constexpr int total_steps = 300;

// Formats sizes in Turkish number format with binary units, for the progress text and the facts.
QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).formattedDataSize(bytes);
}

} // namespace

UpdateWizard::UpdateWizard(UpdateRunSettings settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("WebUpdateWizard1"));
    setWindowTitle(QStringLiteral("Program Güncelleme"));
    setMinimumSize(560, 340);

    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Program Güncelleme"), this);
    QFont heading = m_title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.3);
    m_title->setFont(heading);
    layout->addWidget(m_title);
    m_text = new QLabel(
        QStringLiteral("Mevcut uygulama güncelleştirmelerini kontrol etmek için Başlat'a basın"), this);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
    m_facts = new QLabel(this);
    m_facts->setTextFormat(Qt::PlainText);
    m_facts->setWordWrap(true);
    m_facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_facts);
    layout->addStretch();

    auto* bars = new QGridLayout;
    m_fileLabel = new QLabel(QStringLiteral("Geçerli dosya ilerlemesi"), this);
    m_fileProgress = new QProgressBar(this);
    // The file bar counts in permille, the same scale the progress handlers compute.
    m_fileProgress->setRange(0, 1000);
    m_fileProgress->setValue(0);
    m_totalLabel = new QLabel(QStringLiteral("Toplam dosya ilerlemesi"), this);
    m_totalProgress = new QProgressBar(this);
    // The total bar has 100 steps per phase: checking sets 50, the download fills 100 to 200 and
    // the installation fills 200 to 300.
    m_totalProgress->setRange(0, total_steps);
    m_totalProgress->setValue(0);
    bars->addWidget(m_fileLabel, 0, 0);
    bars->addWidget(m_fileProgress, 0, 1);
    bars->addWidget(m_totalLabel, 1, 0);
    bars->addWidget(m_totalProgress, 1, 1);
    layout->addLayout(bars);

    auto* buttons = new QHBoxLayout;
    m_viewLog = new QPushButton(QStringLiteral("Not defterinde görüntüle"), this);
    buttons->addWidget(m_viewLog);
    buttons->addStretch();
    m_start = new QPushButton(QStringLiteral("Başlat"), this);
    m_cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    m_restart = new QPushButton(QStringLiteral("Yeniden Başlat"), this);
    m_exit = new QPushButton(QStringLiteral("Çıkış"), this);
    // No button is auto-default, so Enter presses none of them unless one is made default, as
    // Yeniden Başlat is after an installation.
    for (QPushButton* b : { m_start, m_cancel, m_restart, m_exit }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // "Başlat" only to try again after a failure, "Vazgeç" only while an update runs
    m_start->hide();
    m_restart->hide();
    m_cancel->setEnabled(false);

    connect(m_start, &QPushButton::clicked, this, &UpdateWizard::start);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    connect(m_restart, &QPushButton::clicked, this, &UpdateWizard::restartExecute);
    connect(m_exit, &QPushButton::clicked, this, &UpdateWizard::reject);
    connect(m_viewLog, &QPushButton::clicked, this, &UpdateWizard::viewLog);
    // Shows the current version before any run has an offer.
    showFacts();
}

UpdateWizard::~UpdateWizard() = default;

void UpdateWizard::execute()
{
    // a test that answers the wizard closes it before anything runs
    DialogHook::run(*this, m_text->text());
}

void UpdateWizard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show starts a run; start also sets m_started, so a run begun before the
    // window is shown is not started again.
    if (!m_started) {
        // it starts by itself, without asking
        m_started = true;
        QTimer::singleShot(0, this, &UpdateWizard::start);
    }
}

bool UpdateWizard::running() const
{
    // True from the run's creation until it reaches the Finished stage.
    return m_run && m_run->stage() != UpdateRun::Stage::Finished;
}

void UpdateWizard::start()
{
    if (running())
        return;
    m_started = true;
    // A new UpdateRun for each attempt, because a run never restarts; replacing a finished run
    // destroys it.
    m_run = std::make_unique<UpdateRun>(m_settings);
    connect(m_run.get(), &UpdateRun::stageChanged, this, &UpdateWizard::showStage);
    connect(m_run.get(), &UpdateRun::downloadProgress, this, [this](qint64 received, qint64 total) {
        // Maps the download to permille and to the second hundred of the total bar: 5,000,000 of
        // 20,000,000 bytes gives 250, so the total bar shows 125. An unknown total (0) shows 0.
        const int permille = total > 0 ? static_cast<int>(received * 1000 / total) : 0;
        m_fileProgress->setValue(permille);
        m_totalProgress->setValue(100 + permille / 10);
        m_text->setText(QStringLiteral("%1 / %2").arg(sizeText(received), sizeText(total)));
    });
    connect(m_run.get(), &UpdateRun::installProgress, this, [this](qint64 done, qint64 total) {
        // An installation with no bytes to count (total 0) shows as complete; 400 permille puts
        // the total bar at 240.
        const int permille = total > 0 ? static_cast<int>(done * 1000 / total) : 1000;
        m_fileProgress->setValue(permille);
        m_totalProgress->setValue(200 + permille / 10);
        // the installation runs on this thread: keep the window painted
        m_fileProgress->repaint();
        m_totalProgress->repaint();
    });
    connect(m_run.get(), &UpdateRun::finished, this, &UpdateWizard::showFinished);
    // The bars and buttons are reset for a retry after a failure.
    m_fileProgress->setValue(0);
    m_totalProgress->setValue(0);
    m_start->hide();
    m_restart->hide();
    m_cancel->show();
    m_run->start();
}

void UpdateWizard::showFacts()
{
    QStringList lines;
    lines << QStringLiteral("Geçerli sürüm: %1").arg(m_settings.own_version);
    if (m_run && m_run->hasOffer()) {
        const ReleaseManifest& offer = m_run->offered();
        lines << QStringLiteral("Yeni sürüm: %1").arg(offer.version);
        lines << QStringLiteral("Yüklenecek dosyalar: %1 (%2)").arg(offer.file, sizeText(offer.size));
    }
    m_facts->setText(lines.join(QLatin1Char('\n')));
}

void UpdateWizard::showStage(UpdateRun::Stage stage)
{
    switch (stage) {
    case UpdateRun::Stage::Idle:
    case UpdateRun::Stage::Finished:
        break;
    case UpdateRun::Stage::Checking:
        m_title->setText(QStringLiteral("Mevcut uygulama bileşenleri"));
        m_text->setText(QStringLiteral("Güncelleme sunucusu denetleniyor ..."));
        m_cancel->setEnabled(true);
        // Çıkış stays disabled until showFinished; closing the window meanwhile goes through
        // reject, which cancels.
        m_exit->setEnabled(false);
        m_totalProgress->setValue(50);
        break;
    case UpdateRun::Stage::Downloading:
        m_title->setText(QStringLiteral("Yeni sürüm bulundu"));
        m_text->clear();
        m_totalProgress->setValue(100);
        break;
    case UpdateRun::Stage::Installing:
        m_title->setText(QStringLiteral("Yüklenecek dosyalar"));
        m_text->clear();
        // An installation cannot be cancelled, so Vazgeç is disabled from here on.
        m_cancel->setEnabled(false);
        m_fileProgress->setValue(0);
        m_totalProgress->setValue(200);
        break;
    }
    // Refreshed at every stage because the offer is known once the manifest has been checked,
    // before the Downloading stage is announced.
    showFacts();
}

void UpdateWizard::showFinished()
{
    const UpdateRun::Outcome outcome = m_run->outcome();
    m_title->setText(m_run->outcomeText());
    m_cancel->setEnabled(false);
    m_cancel->hide();
    m_exit->setEnabled(true);
    // NoUpdate, ConnectionFailed, FileNotFound, Failed and Cancelled all take the default branch,
    // which shows the run's reason and offers Başlat for a retry. Only Installed offers a restart.
    switch (outcome) {
    case UpdateRun::Outcome::Installed:
        m_text->setText(
            QStringLiteral("Güncelleştirilmiş uygulamayı yeniden başlatmak için Yeniden Başlat'a basın"));
        m_fileProgress->setValue(m_fileProgress->maximum());
        m_totalProgress->setValue(m_totalProgress->maximum());
        m_restart->show();
        m_restart->setDefault(true);
        m_restart->setFocus();
        break;
    case UpdateRun::Outcome::NotNewer:
        m_text->setText(QStringLiteral("Yeni sürüm mevcut değil."));
        m_totalProgress->setValue(m_totalProgress->maximum());
        break;
    default:
        // what went wrong is in the log; the installed program is as it was
        m_text->setText(m_run->reason());
        m_start->show();
        break;
    }
    showFacts();
}

void UpdateWizard::restartExecute()
{
    // Ignores the call unless the run installed a release, so the restart names the new program
    // file.
    if (!m_run || m_run->outcome() != UpdateRun::Outcome::Installed)
        return;
    request_restart(m_run->programPath(), m_settings.program_folder);
    accept();
}

void UpdateWizard::viewLog()
{
    // the desktop's program for text files; where there is none (a Linux desktop without a
    // launcher), a window of our own
    const QString path = update_log_path(m_settings.program_folder);
    if (open_url_externally(QUrl::fromLocalFile(path)))
        return;
    // A window of the program, shown through its own execute.
    UpdateLogWindow window(path, this);
    window.execute();
}

void UpdateWizard::reject()
{
    // Çıkış, Escape and closing the window all arrive here. While a run is going the window stays
    // open: a check or a download is cancelled and its finished signal updates the window, and an
    // installation is left to end.
    if (!running()) {
        QDialog::reject();
        return;
    }
    // closing the window stops a check or a download; an installation is waited for
    if (m_run->stage() != UpdateRun::Stage::Installing)
        m_run->cancel();
}

void UpdateWizard::closeEvent(QCloseEvent* event)
{
    // The close is ignored while a run is going; reject decides whether to cancel.
    if (running()) {
        reject();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QString UpdateWizard::titleText() const
{
    return m_title->text();
}

QString UpdateWizard::detailsText() const
{
    // The status line and the facts, on separate lines.
    return m_text->text() + QLatin1Char('\n') + m_facts->text();
}
