#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QPlainTextEdit;

// The program update wizard (`WebUpdateWizard1`), started when the database is of another
// version. It reads the update manifest "/sirketler/dervani/guncelleme.inf" of the
// configuration web server and tells what it offers; it downloads and runs nothing (an update
// is installed by the administrator from the published, checksummed file). The program ends
// after it closes.
class UpdateWizard final : public QDialog
{
    Q_OBJECT

public:
    // The program's own version, as the manifest compares it.
    static constexpr auto kOwnVersion = "2.2.4.1";

    explicit UpdateWizard(const QString& configServer, QWidget* parent = nullptr);

    // Shows the wizard modally (through DialogHook).
    void execute();
    // Reads the manifest and shows the result page ("Başlat").
    void start();
    QString statusText() const;
    QString detailsText() const;

private:
    QString m_configServer;
    QLabel* m_status;
    QPlainTextEdit* m_details;
    QPushButton* m_start;
    QPushButton* m_exit;
};

// The manifest's fields: version ("Surum"), file ("Dosya"), size ("Boyut") and SHA-256.
struct OfferedUpdate
{
    QString version;
    QString file;
    QString size;
    QString sha256;
};
OfferedUpdate parse_offered_update(const QString& text);
