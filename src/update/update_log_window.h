#pragma once

#include <QDialog>

class QPlainTextEdit;

// The update log "dervani.log" in a window of the program: read-only, in a fixed-width font,
// scrolled to its newest line. "Not defterinde görüntüle" of the update wizard shows it where
// the desktop has no program for text files.
class UpdateLogWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateLogWindow(const QString& logPath, QWidget* parent = nullptr);
    ~UpdateLogWindow() override;

    // Shows the log modally (through DialogHook).
    void execute();

    QPlainTextEdit* text() const { return m_text; }

private:
    QString m_path;
    QPlainTextEdit* m_text;
};
