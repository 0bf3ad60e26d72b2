#pragma once

#include "update/update_run.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// The program update wizard (`WebUpdateWizard1`, "Program Güncelleme"), started when the
// database is of another version. It starts by itself and shows an update (UpdateRun) as it
// goes: the versions, the download with its progress and "Vazgeç", the installation, and the
// outcome. After an installation "Yeniden Başlat" asks for the new program to be started
// when this one has ended; "Çıkış" closes it; after a failure "Başlat" tries again. The program
// ends after it closes.
class UpdateWizard final : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateWizard(UpdateRunSettings settings, QWidget* parent = nullptr);
    ~UpdateWizard() override;

    // Shows the wizard modally (through DialogHook).
    void execute();
    // Starts an update (done by itself when the wizard is shown).
    void start();

    const UpdateRun* run() const { return m_run.get(); }
    QString titleText() const;
    QString detailsText() const;
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* restartButton() const { return m_restart; }
    QPushButton* exitButton() const { return m_exit; }
    QProgressBar* fileProgress() const { return m_fileProgress; }
    QProgressBar* totalProgress() const { return m_totalProgress; }
    // "Not defterinde görüntüle": the log in the desktop's text viewer, else in a window
    QPushButton* viewLogButton() const { return m_viewLog; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showStage(UpdateRun::Stage stage);
    void showFinished();
    void showFacts();
    void restartExecute();
    void viewLog();
    bool running() const;

    UpdateRunSettings m_settings;
    std::unique_ptr<UpdateRun> m_run;
    bool m_started = false;
    QLabel* m_title;
    QLabel* m_text;
    QLabel* m_facts;
    QLabel* m_fileLabel;
    QProgressBar* m_fileProgress;
    QLabel* m_totalLabel;
    QProgressBar* m_totalProgress;
    QPushButton* m_start;
    QPushButton* m_cancel;
    QPushButton* m_restart;
    QPushButton* m_exit;
    QPushButton* m_viewLog;
};
