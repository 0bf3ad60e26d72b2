#pragma once

#include "memo_dialog.h"

#include <QStringList>

class QAction;
struct SessionState;

// The error report window: caption "Hata Raporu", client area 533 x 316, the report as lines
// in `JvMemo1` (centred bold), and the large buttons "F2  Kaydet", "F3  Mail Gönder",
// "F4  Yazdır" and "Esc Çıkış". Showing and closing it hide the main window's wait frame (a
// report can come in the middle of a long operation that showed it). Failures of the actions
// go to the failure funnel. The mail goes out for the session given: its customer code in the
// subject, the support address from the settings file in its program folder.
class Thata final : public MemoDialog
{
    Q_OBJECT

public:
    explicit Thata(const SessionState& session, QWidget* parent = nullptr);

    void addLine(const QString& line);
    QStringList lines() const;

    // Shows the window modally (through DialogHook) until it is closed.
    void execute();

    QAction* kaydetAction() const { return m_kaydet; }
    QAction* emailAction() const { return m_email; }
    QAction* yazdirAction() const { return m_yazdir; }
    QAction* escAction() const { return m_esc; }

public slots:
    // F2: saves the report as an "*.HTA" text file (Windows-1254, CR LF between lines).
    void kaydetExecute();
    // F3: a new mail to the maker's support address in the user's mail program; throws
    // Failure when no mail program takes it.
    void emailExecute();
    // F4: prints the report's lines; throws Failure when the printer cannot be used.
    void yazdirExecute();
    // Esc: closes the window.
    void escExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    const SessionState& m_session;
    QAction* m_kaydet;
    QAction* m_email;
    QAction* m_yazdir;
    QAction* m_esc;
};
