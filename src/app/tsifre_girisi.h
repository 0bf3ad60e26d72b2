#pragma once

#include <QDialog>

class BrowserPane;
class Connection;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ServerListItem;
struct SessionState;

// The login window: a customer or a sales representative logs in with a code and a password.
// The window checks the maker's server list (maintenance, address refresh), connects the
// connection it is given with the code as database user, checks the database version and the
// code and password, and fills the session it is given (whose program folder and address the
// start-up has set). `login_succeeded` tells the start-up whether to go on.
class Tsifre_girisi final : public QDialog
{
    Q_OBJECT

public:
    Tsifre_girisi(Connection& connection, SessionState& session, QWidget* parent = nullptr);
    ~Tsifre_girisi() override;

    bool login_succeeded() const { return m_loginSucceeded; }
    // Set when an attempt ended the program (refusal by the server's rules, version mismatch).
    bool program_ended() const { return m_programEnded; }

    // Shows the window modally (through DialogHook) until an attempt ends or it is closed.
    void execute();

    QLineEdit* cari_kodu() const { return m_cariKodu; }
    QLineEdit* sifre() const { return m_sifre; }
    QCheckBox* plasiyer_bayi() const { return m_plasiyerBayi; }
    QCheckBox* sifremi_hatirla() const { return m_sifremiHatirla; }
    QPushButton* connectButton() const { return m_connectButton; }
    BrowserPane* openingPane() const { return m_openingPane; }
    QLabel* helpLink() const { return m_helpLink; }
    QLabel* refreshLink() const { return m_refreshLink; }
    QAction* tamam() const { return m_tamam; }
    QAction* esc() const { return m_esc; }
    QAction* a_Server_baglantilari() const { return m_serverConnections; }
    QAction* innerConnectionAction() const { return m_innerConnection; }

    // The opening page number for a random draw 0..9 (0 becomes 1).
    static int opening_page_number(int draw);

public slots:
    void tamamExecute();
    void escExecute();
    void a_Server_baglantilariExecute();
    void Action1Execute();
    void Label2Click();
    void Label4Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    // Fetches the server list and stores its outside or inside address.
    void refreshAddress(bool outside, bool silent);
    // Stores the outside or inside address of a server list already read.
    void refreshAddressFrom(const ServerListItem& item, bool outside, bool silent);
    void endProgram();

    Connection& m_connection;
    SessionState& m_session;
    QLineEdit* m_cariKodu;
    QLineEdit* m_sifre;
    QCheckBox* m_plasiyerBayi;
    QCheckBox* m_sifremiHatirla;
    QPushButton* m_connectButton;
    BrowserPane* m_openingPane;
    QLabel* m_helpLink;
    QLabel* m_refreshLink;
    QAction* m_tamam;
    QAction* m_esc;
    QAction* m_serverConnections;
    QAction* m_innerConnection;
    bool m_loginSucceeded = false;
    bool m_programEnded = false;
    bool m_closed = false;
};

// Whether a silent address refresh has run in this run: later refreshes show no message.
bool address_refresh_silenced();
void reset_address_refresh_marker();
