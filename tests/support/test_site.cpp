#include "test_site.h"

#include "common/login_flow.h"
#include "data/ciphers.h"
#include "data/credentials.h"
#include "data/data_module.h"
#include "data/deployment_defaults.h"
#include "data/deployment_settings.h"
#include "platform/ini_file.h"
#include "portal_server.h"
#include "session/session_state.h"

#include <QFile>

TestSite::TestSite() = default;
TestSite::~TestSite() = default;

QString TestSite::encipher(const QString& plain)
{
    const QString aesKeyText
        = decipher_aes_key_text(read_deployment_settings(QStringLiteral("/nonexistent/")));
    return aes_encrypt_hex(toCipherBytes(plain), aesKeyText, deployment_defaults::aes_key_type);
}

bool TestSite::create(const QString& name, int catalogueSize)
{
    if (!m_db.create(name, catalogueSize))
        return false;
    PortalOptions options;
    options.port = 0;
    options.database = m_db.portalSettings();
    options.stateFile = m_folder.filePath(QStringLiteral("portal-state.txt"));
    m_portal = std::make_unique<PortalServer>(options);
    m_portalPort = m_portal->start();
    if (m_portalPort == 0)
        qFatal("the portal did not start");
    m_addressCipher = encipher(serverAddress());
    // the technical catalogue's pages are on this portal
    m_db.adminSql(QStringLiteral("update ayarlar set anasayfa2='http://%1/teknik_katalog/giris.aspx', "
                                 "anasayfa3='http://%1/teknik_katalog/katalog.aspx'")
                      .arg(serverAddress()));
    setPortalState(QStringLiteral("address-cipher=") + m_addressCipher);
    resetSettingsFile();
    resetSession();
    return true;
}

QString TestSite::settingsFile() const
{
    return settings_file_path(programFolder());
}

QString TestSite::serverAddress() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_portalPort);
}

void TestSite::setPortalState(const QString& lines)
{
    QFile file(m_folder.filePath(QStringLiteral("portal-state.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write the portal state file");
    QString text = lines;
    if (!text.startsWith(QLatin1String("address-cipher="))
        && !text.contains(QLatin1String("\naddress-cipher=")))
        text += QStringLiteral("\naddress-cipher=") + m_addressCipher;
    file.write(text.toUtf8() + '\n');
}

void TestSite::resetSettingsFile(bool withAddress)
{
    QFile::remove(settingsFile());
    IniFile ini(settingsFile());
    const QString k = QString::fromLatin1(kDeploymentSection);
    ini.writeString(k, QStringLiteral("veritabani"), encipher(m_db.name()));
    ini.writeInteger(k, QStringLiteral("mysql_port"), static_cast<int>(TestDatabase::port()));
    if (!TestDatabase::caFile().isEmpty())
        ini.writeString(k, QStringLiteral("mysql_ssl_ca"), TestDatabase::caFile());
    ini.writeString(k, QStringLiteral("ayar_sunucusu"), QStringLiteral("http://") + serverAddress());
    if (withAddress)
        ini.writeString(QStringLiteral("connect"), QStringLiteral("iw"), m_addressCipher);
}

void TestSite::resetSession()
{
    reset_session_state();
    SessionState& s = session_state();
    s.program_folder = programFolder();
    s.server_address_cipher = m_addressCipher;
    s.server_host = serverAddress();
}

bool TestSite::logInCustomer(const QString& code)
{
    resetSession();
    connect_demo_login(code);
    return customer_login(MyConnection1(), session_state(), code, TestDatabase::demoPassword(), 999)
        == LoginOutcome::Succeeded;
}

bool TestSite::logInSalesRep(const QString& code)
{
    resetSession();
    connect_demo_login(code, true);
    return sales_rep_login(MyConnection1(), session_state(), code, TestDatabase::demoPassword(), code)
        == LoginOutcome::Succeeded;
}
