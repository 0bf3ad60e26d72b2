/*
 * Runs the login window: it lays out the code, password and option fields over a painted
 * background, loads them from the settings file and saves them back once per run when the dialog
 * ends. tamamExecute drives an attempt in order: it reads the server list for maintenance and an
 * automatic address refresh, checks the fields, connects, checks the database version and then the
 * user, and finally records success or ends the program. The refresh helpers write the chosen
 * address cipher both into the shared session and into the settings file. A file-level flag,
 * shared by every window in the run, mutes refresh messages once a silent refresh has happened.
 */
#include "tsifre_girisi.h"

#include "app/server_list.h"
#include "app/startup.h"
#include "app/user_guide_window.h"
#include "common/browser_pane.h"
#include "common/dialog_helpers.h"
#include "common/dialog_hook.h"
#include "common/failure_funnel.h"
#include "common/login_flow.h"
#include "common/user_guide.h"
#include "common/window_actions.h"
#include "data/connection.h"
#include "data/credentials.h"
#include "data/deployment_settings.h"
#include "data/text_utils.h"
#include "platform/fatal_exit.h"
#include "platform/ini_file.h"
#include "session/session_state.h"
#include "update/update_wizard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>

namespace {

// Set by the first silent refresh and cleared only by reset_address_refresh_marker; while set,
// refreshes that would show a message stay quiet.
bool g_refreshSilenced = false;

// Converts one of the Latin-1 settings_keys constants into the QString that IniFile takes for
// section and key names.
QString sectionName(const char* name)
{
    return QString::fromLatin1(name);
}

// Puts the field's text into its form as the user types, keeping the cursor in place.
template<typename Form> void keepForm(QLineEdit* field, Form form)
{
    QObject::connect(field, &QLineEdit::textEdited, field, [field, form](const QString& text) {
        const QString formed = form(text);
        if (formed != text) {
            // The cursor moves back by as many characters as the form dropped. For example, typing
            // at position 5 in a 5-character text where one character is refused gives 4-character
            // text and a cursor at 5 - 1 = 4.
            const int cursor = field->cursorPosition() - static_cast<int>(text.size() - formed.size());
            field->setText(formed);
            // Clamped so that a larger drop can never give a negative position.
            field->setCursorPosition(qMax(0, cursor));
        }
    });
}

// Upper case and the typed-character filter, as the user types.
void forceUpperCase(QLineEdit* field)
{
    // The filter runs before upper-casing, so characters it removes never reach toUpper.
    keepForm(field, [](const QString& text) { return filter_typed_text(text).toUpper(); });
}

// The password field takes only what the remembered password's scramble can carry through the
// settings file; anything else is refused at once, with a balloon that says why.
void passwordCharacters(QLineEdit* field)
{
    keepForm(field, [field](const QString& text) {
        QString refused;
        // password_field_text returns the kept characters and reports the refused ones through the
        // out-parameter; only a non-empty report raises the balloon.
        const QString formed = password_field_text(text, &refused);
        if (!refused.isEmpty())
            hint_field(field, QStringLiteral("Geçersiz Karakter"),
                QStringLiteral("Şifrede \"%1\" kullanılamaz. Şifrede yalnızca Türkçe klavyedeki "
                               "harfler, rakamlar ve işaretler kullanılabilir.")
                    .arg(refused));
        return formed;
    });
}

} // namespace

// Lets the start-up see whether a silent refresh has already run in this run.
bool address_refresh_silenced()
{
    return g_refreshSilenced;
}

void reset_address_refresh_marker()
{
    g_refreshSilenced = false;
}

int Tsifre_girisi::opening_page_number(int draw)
{
    // Maps a draw of 0..9 to pages 1..9, with 0 folded into 1, so page 1 comes up for two draws
    // out of ten.
    return draw == 0 ? 1 : draw;
}

Tsifre_girisi::Tsifre_girisi(Connection& connection, SessionState& session, QWidget* parent)
    : QDialog(parent)
    , m_connection(connection)
    , m_session(session)
{
    setObjectName(QStringLiteral("Tsifre_girisi"));
    setWindowTitle(QStringLiteral("Dervani"));
    setFixedSize(700, 306);
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    // The opening pane fills the left 400 x 286 area; every input sits in the right column from x
    // 430, 250 wide, inside the panel paintEvent draws.
    m_openingPane = new BrowserPane(this);
    m_openingPane->setObjectName(QStringLiteral("WebBrowser1"));
    m_openingPane->setGeometry(10, 10, 400, 286);

    auto* codeLabel = new QLabel(QStringLiteral("Giriş Kodu"), this);
    codeLabel->setGeometry(430, 30, 250, 18);
    m_cariKodu = new QLineEdit(this);
    m_cariKodu->setObjectName(QStringLiteral("cari_kodu"));
    m_cariKodu->setMaxLength(30);
    m_cariKodu->setGeometry(430, 50, 250, 26);
    forceUpperCase(m_cariKodu);

    auto* passwordLabel = new QLabel(QStringLiteral("Şifre"), this);
    passwordLabel->setGeometry(430, 84, 250, 18);
    m_sifre = new QLineEdit(this);
    m_sifre->setObjectName(QStringLiteral("sifre"));
    m_sifre->setMaxLength(30);
    m_sifre->setEchoMode(QLineEdit::Password);
    m_sifre->setGeometry(430, 104, 250, 26);
    passwordCharacters(m_sifre);

    m_plasiyerBayi = new QCheckBox(QStringLiteral("Plasiyer Girişi"), this);
    m_plasiyerBayi->setObjectName(QStringLiteral("plasiyer_bayi"));
    m_plasiyerBayi->setGeometry(430, 138, 250, 22);
    m_sifremiHatirla = new QCheckBox(QStringLiteral("Şifremi Hatırla"), this);
    m_sifremiHatirla->setObjectName(QStringLiteral("sifremi_hatirla"));
    m_sifremiHatirla->setGeometry(430, 162, 250, 22);

    m_connectButton = new QPushButton(QStringLiteral("Bağlan"), this);
    m_connectButton->setObjectName(QStringLiteral("cxButton1"));
    m_connectButton->setGeometry(430, 194, 250, 34);
    // Without auto-default, Enter in a field does not click the button; the password field's
    // returnPressed handles Enter instead.
    m_connectButton->setAutoDefault(false);

    m_helpLink = new QLabel(QStringLiteral("<a href=\"#\">Yardım Al</a>"), this);
    m_helpLink->setObjectName(QStringLiteral("Label2"));
    m_helpLink->setGeometry(430, 238, 250, 18);
    m_refreshLink = new QLabel(
        QStringLiteral("<a href=\"#\">Program Bağlantı Kuramıyorsa<br>Lütfen Tıklayınız.</a>"), this);
    m_refreshLink->setObjectName(QStringLiteral("Label4"));
    m_refreshLink->setGeometry(430, 258, 250, 36);

    m_tamam = add_window_action(
        this, QStringLiteral("tamam"), QStringLiteral("Bağlan"), QKeySequence(Qt::Key_F2));
    m_esc = add_window_action(
        this, QStringLiteral("esc"), QStringLiteral("Esc - Çıkış"), QKeySequence(Qt::Key_Escape));
    m_serverConnections = add_window_action(this, QStringLiteral("a_Server_baglantilari"),
        QStringLiteral("F10 Server Bağlantıları"), QKeySequence(Qt::Key_F10));
    m_innerConnection = add_window_action(
        this, QStringLiteral("Action1"), QStringLiteral("İç Bağlantı"), QKeySequence(Qt::Key_F11));

    connect_guarded(m_tamam, &QAction::triggered, this, [this] { tamamExecute(); });
    connect_guarded(m_esc, &QAction::triggered, this, [this] { escExecute(); });
    connect_guarded(
        m_serverConnections, &QAction::triggered, this, [this] { a_Server_baglantilariExecute(); });
    connect_guarded(m_innerConnection, &QAction::triggered, this, [this] { Action1Execute(); });
    // The button, Enter in the password field and F2 all run the same attempt.
    connect_guarded(m_connectButton, &QPushButton::clicked, this, [this] { tamamExecute(); });
    connect_guarded(m_sifre, &QLineEdit::returnPressed, this, [this] { tamamExecute(); });
    connect_guarded(m_helpLink, &QLabel::linkActivated, this, [this] { Label2Click(); });
    connect_guarded(m_refreshLink, &QLabel::linkActivated, this, [this] { Label4Click(); });

    // Runs last, once every field it fills exists.
    FormCreate();
}

Tsifre_girisi::~Tsifre_girisi() = default;

void Tsifre_girisi::FormCreate()
{
    SessionState& s = m_session;
    // bounded(10) draws 0..9, which opening_page_number turns into a page from 1 to 9.
    const int page = opening_page_number(static_cast<int>(QRandomGenerator::global()->bounded(10)));
    // the page is a bonus: an address that cannot be deciphered leaves the pane empty
    guarded([&] {
        // Uses the address the session holds when the window opens, before the settings file's
        // address is read a few lines below.
        m_openingPane->navigate(
            QStringLiteral("http://%1/acilis/%2.html").arg(decipher_server_host(m_session)).arg(page));
    });

    const IniFile ini(settings_file_path(s.program_folder));
    const QString ayarlar = sectionName(settings_keys::ayarlar);
    m_cariKodu->setText(ini.readString(ayarlar, sectionName(settings_keys::bayi_kodu), QString()));
    m_plasiyerBayi->setChecked(ini.readInteger(ayarlar, sectionName(settings_keys::plasiyer_bayi), 0) != 0);
    // The session's current cipher is the default, so a missing key keeps the address the start-up
    // set.
    s.server_address_cipher = ini.readString(
        sectionName(settings_keys::connect), sectionName(settings_keys::iw), s.server_address_cipher);

    const QString remember = ini.readString(ayarlar, sectionName(settings_keys::sifremi_hatirla), QString());
    const QString stored = trim_text(ini.readString(ayarlar, sectionName(settings_keys::sifre), QString()));
    // Only "E" touches the box: "E" with a stored password checks it and fills the unscrambled
    // password, "E" with nothing stored unchecks it, and any other value leaves the box as it was
    // built.
    if (remember == QLatin1String("E")) {
        if (!stored.isEmpty()) {
            m_sifremiHatirla->setChecked(true);
            m_sifre->setText(scramble_text(stored, false));
        } else {
            m_sifremiHatirla->setChecked(false);
        }
    }
}

// The mirror of FormCreate: it writes back the code, the sales-representative flag as 1/0, the
// scrambled password or an empty string, and E/H for the remember box.
void Tsifre_girisi::FormClose()
{
    IniFile ini(settings_file_path(m_session.program_folder));
    const QString ayarlar = sectionName(settings_keys::ayarlar);
    ini.writeString(ayarlar, sectionName(settings_keys::bayi_kodu), m_cariKodu->text());
    ini.writeInteger(ayarlar, sectionName(settings_keys::plasiyer_bayi), m_plasiyerBayi->isChecked() ? 1 : 0);
    // the password is kept only while the user asks for it
    ini.writeString(ayarlar, sectionName(settings_keys::sifre),
        m_sifremiHatirla->isChecked() ? scramble_text(m_sifre->text(), true) : QString());
    ini.writeString(ayarlar, sectionName(settings_keys::sifremi_hatirla),
        m_sifremiHatirla->isChecked() ? QStringLiteral("E") : QStringLiteral("H"));
}

void Tsifre_girisi::done(int result)
{
    // accept, reject and close all end here; m_closed makes sure the fields are saved once per
    // execute even if done runs again.
    if (!m_closed) {
        m_closed = true;
        // Guarded, so a failure while writing the settings file cannot stop the dialog from
        // closing.
        guarded([this] { FormClose(); });
    }
    QDialog::done(result);
}

void Tsifre_girisi::execute()
{
    // Cleared so a window shown again saves its fields again.
    m_closed = false;
    // When DialogHook::run returns a value that tests true, the dialog is ended as rejected, and
    // done still saves the fields.
    if (const auto queued = DialogHook::run(*this, QString()))
        done(QDialog::Rejected);
}

void Tsifre_girisi::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        // Alt+F4 is accepted and dropped, so the dialog is left only through its own actions.
        event->accept();
        return;
    }
    // Esc is the window's action, not the dialog's built-in reject
    if (event->key() == Qt::Key_Escape) {
        // Accepting Esc here keeps QDialog::keyPressEvent from rejecting the dialog on its own.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tsifre_girisi::paintEvent(QPaintEvent* event)
{
    // the background picture
    QPainter painter(this);
    // A diagonal gradient, dark blue at the top-left corner running to pale blue at the
    // bottom-right corner.
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setColorAt(0, QColor(0x0b, 0x3d, 0x6b));
    gradient.setColorAt(0.55, QColor(0x1c, 0x6e, 0xa4));
    gradient.setColorAt(1, QColor(0xe8, 0xf1, 0xf8));
    painter.fillRect(rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 225));
    // A mostly opaque white rounded panel from x 420 to 692 behind the right-hand column, so the
    // fields at x 430..680 fall inside it.
    painter.drawRoundedRect(QRect(420, 6, 272, 294), 8, 8);
    painter.setPen(QColor(0x0b, 0x3d, 0x6b));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    // The title sits at y 8..30, just above the code label at y 30.
    painter.drawText(QRect(430, 8, 250, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Dervani"));
    // Called after the custom painting, so Qt's own drawing comes on top of the background.
    QDialog::paintEvent(event);
}

void Tsifre_girisi::escExecute()
{
    // close on a QDialog ends up in done, so the fields are saved even without a login.
    close();
}

void Tsifre_girisi::endProgram()
{
    // the start-up ends the program when the window closes without a login
    m_programEnded = true;
    // Cleared so that no earlier success can reach the start-up.
    m_loginSucceeded = false;
    close();
}

void Tsifre_girisi::refreshAddress(bool outside, bool silent)
{
    const DeploymentSettings settings = read_deployment_settings(m_session.program_folder);
    // load_server_list may throw Failure, which reaches whoever called the action.
    refreshAddressFrom(load_server_list(settings.config_server), outside, silent);
}

void Tsifre_girisi::refreshAddressFrom(const ServerListItem& item, bool outside, bool silent)
{
    // outside picks the list's outside address and otherwise its inside address; it is trimmed
    // before it is stored.
    const QString cipher = trim_text(outside ? item.dis_ip : item.ic_ip);
    m_session.server_address_cipher = cipher;
    IniFile ini(settings_file_path(m_session.program_folder));
    // Writes the same key FormCreate reads, so the next start uses the new address.
    ini.writeString(sectionName(settings_keys::connect), sectionName(settings_keys::iw), cipher);
    if (silent)
        g_refreshSilenced = true;
    // A silent call sets the flag first, so the condition is false for it and also for every later
    // call until the marker is reset.
    if (!silent && !g_refreshSilenced)
        show_message(outside ? QStringLiteral("Dış Bağlantı Adresi Güncellendi.")
                             : QStringLiteral("İç Bağlantı Adresi Güncellendi."));
}

void Tsifre_girisi::a_Server_baglantilariExecute()
{
    refreshAddress(true, false);
}

void Tsifre_girisi::Action1Execute()
{
    refreshAddress(false, false);
}

void Tsifre_girisi::Label4Click()
{
    // The link does the same as F10: it fetches the list and stores the outside address.
    refreshAddress(true, false);
}

void Tsifre_girisi::Label2Click()
{
    const SessionState& s = m_session;
    const QString program = read_deployment_settings(s.program_folder).help_program;
    // A relative help program path is resolved against the program folder.
    const QString path = QFileInfo(program).isAbsolute() ? program : QDir(s.program_folder).filePath(program);
    // a help program of the installation comes first; without one, the program's own guide
    if (QFileInfo(path).isFile())
        QProcess::startDetached(path, {}, s.program_folder);
    else
        UserGuideWindow::open(this, s.program_folder, user_guide_page_for(objectName(), QString()));
}

void Tsifre_girisi::tamamExecute()
{
    SessionState& s = m_session;
    const DeploymentSettings settings = read_deployment_settings(s.program_folder);

    // 1-2. the server list: maintenance and the automatic address refresh
    ServerListItem item;
    bool haveList = false;
    // Only a Failure is caught here; with no readable list, the maintenance check and the refresh
    // are skipped and the attempt goes on.
    try {
        item = load_server_list(settings.config_server);
        haveList = true;
    } catch (const Failure&) {
        // an unreadable list says nothing
    }
    if (haveList) {
        // An islem_tipi of "1" means maintenance: the message is shown and the attempt returns
        // with the window still open.
        if (item.islem_tipi == QLatin1String("1")) {
            show_message(QStringLiteral(
                "Serverda Bakım Yapılıyor. Program Kapatılacaktır. Lütfen Daha Sonra Deneyiniz!"));
            return;
        }
        // the list just read carries the address: it is not fetched again
        if (item.ip_yenilensinmi == QLatin1String("E"))
            refreshAddressFrom(item, true, true);
    }

    // 3-4. the fields
    if (trim_text(m_sifre->text()).isEmpty()) {
        hint_missing_field(m_sifre, QStringLiteral("Şifrenizi Belirtiniz !"));
        m_sifre->setFocus();
        return;
    }
    const QString code = trim_text(m_cariKodu->text());
    if (code.isEmpty()) {
        show_message(QStringLiteral("Giriş Kodunu Belirtmediniz !"));
        m_cariKodu->setFocus();
        return;
    }

    // 5. connect, with the secret of the typed code and password
    repaint();
    QCoreApplication::processEvents();
    const QString password = trim_text(m_sifre->text());
    // Starts as Refused and is always overwritten, because a Failure in the call ends the program
    // through fatal_exit.
    LoginConnection connection = LoginConnection::Refused;
    try {
        connection = connect_to_server(
            m_connection, m_session, { code, password, m_plasiyerBayi->isChecked(), settings.terminal_no });
    } catch (const Failure&) {
        fatal_exit(QStringLiteral("Bağlantı Kurulamadı!"));
    }
    switch (connection) {
    case LoginConnection::Opened:
        break;
    // Only a customer sees the stopped-account message; a sales representative's attempt ends the
    // program without it.
    case LoginConnection::Locked:
        // the password was right: the account is stopped, as the look-up below would find it
        if (!m_plasiyerBayi->isChecked())
            show_message(QStringLiteral(
                "Sisteme Girişiniz Durdurulumuş. Lütfen Yetkili Müşteri Temsilcinizle Görüşünüz."));
        endProgram();
        return;
    case LoginConnection::Blocked:
        show_message(
            QStringLiteral("Bu Giriş Kodu İçin Art Arda Çok Fazla Hatalı Şifre Girildi. Lütfen Bir Dakika "
                           "Sonra Tekrar Deneyiniz."));
        // Blocked and Refused close the window through accept with no success recorded, so the
        // start-up does not go on.
        m_loginSucceeded = false;
        accept();
        return;
    case LoginConnection::Refused:
        show_message(QStringLiteral("Geçersiz Şifre !"));
        m_loginSucceeded = false;
        accept();
        return;
    }

    // 6. the database version
    if (!database_version_matches(m_connection)) {
        // The wizard only reports what the server offers; after it closes, the program ends.
        UpdateWizard wizard(update_run_settings(s.program_folder, settings), this);
        wizard.execute();
        endProgram();
        return;
    }

    // 7-9. the user
    m_loginSucceeded = false;
    // a customer's outcomes and a sales representative's differ but for success and refusal
    const LoginOutcome outcome = m_plasiyerBayi->isChecked()
        ? sales_rep_login(m_connection, s, code, password, m_cariKodu->text())
        : customer_login(m_connection, s, code, password, settings.terminal_no);
    switch (outcome) {
    case LoginOutcome::Succeeded:
        m_loginSucceeded = true;
        break;
    case LoginOutcome::CustomerIsSalesRep:
        show_message(QStringLiteral("Müşteri Olarak Giriş Yapmaya Çalışıyorsunuz."));
        endProgram();
        return;
    case LoginOutcome::CustomerPassive:
        show_message(QStringLiteral(
            "Sisteme Girişiniz Durdurulumuş. Lütfen Yetkili Müşteri Temsilcinizle Görüşünüz."));
        endProgram();
        return;
    case LoginOutcome::RightsRevoked:
        endProgram();
        return;
    default:
        // Any other outcome counts as a wrong password: the connection opened above is closed
        // before the window is accepted as failed.
        show_message(QStringLiteral("Geçersiz Şifre !"));
        m_connection.close();
        break;
    }
    // 10.
    accept();
}
