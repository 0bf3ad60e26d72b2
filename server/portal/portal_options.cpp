/*
 * Turns the command line into PortalOptions. A QCommandLineParser is set up with one option per
 * setting, whose defaults come from a default PortalOptions and HttpLimits. Each value is then
 * checked and copied into a fresh PortalOptions. The caller's options are assigned only at the
 * very end, so any error leaves them as they were and sets *error. A help request returns true
 * with the help text and also leaves the options untouched.
 */
#include "portal_options.h"

#include <QCommandLineParser>
#include <QFile>
#include <QHostAddress>

namespace {

QCommandLineOption option(const QString& name, const QString& description, const QString& valueName,
    const QString& defaultValue = QString())
{
    return QCommandLineOption(name, description, valueName, defaultValue);
}

// toUInt fails on empty or non-numeric text, and the upper bound rejects values such as "70000".
// The caller decides whether 0 is allowed.
bool read_port(const QString& text, quint16& port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    port = static_cast<quint16>(value);
    return true;
}

} // namespace

bool parse_portal_options(
    const QStringList& arguments, PortalOptions& options, QString* error, QString* helpText)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Portal and configuration web server of Dervani: the pages shown in the client's browser panes, "
        "the address file, the server list, the update manifest and the reconnect probe."));
    const QCommandLineOption help = parser.addHelpOption();
    // A default-built PortalOptions supplies the defaults shown in the help, so the help text and
    // the unset values agree.
    const PortalOptions defaults;

    const auto listen
        = option(QStringLiteral("listen"), QStringLiteral("Address to listen on (loopback by default)."),
            QStringLiteral("address"), defaults.listenAddress);
    const auto port = option(QStringLiteral("port"), QStringLiteral("Port; 0 takes any free port."),
        QStringLiteral("n"), QString::number(defaults.port));
    const auto dbHost = option(QStringLiteral("db-host"), QStringLiteral("Database server."),
        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const auto dbPort = option(QStringLiteral("db-port"), QStringLiteral("Database server port."),
        QStringLiteral("n"), QStringLiteral("3306"));
    // An empty name means no database: PortalContext::database then returns null for every page.
    const auto dbName = option(QStringLiteral("db-name"),
        QStringLiteral("Data schema of the database (the loader's NAME_veri); empty: none."),
        QStringLiteral("name"), QStringLiteral("dervandb_veri"));
    const auto dbUser = option(QStringLiteral("db-user"),
        QStringLiteral("Database user (the portal's own account, made by the loader)."),
        QStringLiteral("user"), QStringLiteral("dervani_portal"));
    const auto dbPassword = option(QStringLiteral("db-password"),
        QStringLiteral("Database password (visible to other local users; "
                       "prefer --db-password-file)."),
        QStringLiteral("text"));
    const auto dbPasswordFile = option(QStringLiteral("db-password-file"),
        QStringLiteral("File whose first line is the database password."), QStringLiteral("path"));
    const auto address = option(QStringLiteral("address-cipher"),
        QStringLiteral("Enciphered server address: body of ip0.txt, \"dis_ip\" and the "
                       "default of \"ic_ip\"."),
        QStringLiteral("text"));
    const auto insideAddress = option(QStringLiteral("inside-address-cipher"),
        QStringLiteral("Enciphered inside address (\"ic_ip\")."), QStringLiteral("text"));
    // These defaults are checked below like typed values, so they must be among the accepted
    // values themselves.
    const auto maintenance = option(QStringLiteral("maintenance"),
        QStringLiteral("1: the server list announces maintenance (\"islem_tipi\")."), QStringLiteral("0|1"),
        defaults.state.maintenance);
    const auto refresh = option(QStringLiteral("refresh-address"),
        QStringLiteral("E: clients replace their stored address at every login "
                       "(\"ip_yenilensinmi\")."),
        QStringLiteral("E|H"), defaults.state.refreshAddress);
    const auto probe = option(QStringLiteral("probe"), QStringLiteral("Body of /aktif_baglanti.txt."),
        QStringLiteral("text"), defaults.state.probe);
    const auto stateFile = option(QStringLiteral("state-file"),
        QStringLiteral("key=value file read at every request (probe, maintenance, "
                       "refresh-address, address-cipher, inside-address-cipher)."),
        QStringLiteral("path"));
    const auto filesDir = option(QStringLiteral("files-dir"),
        QStringLiteral("Folder of the published documents (sub-folders musteri, plasiyer)."),
        QStringLiteral("path"));
    const auto updateDir = option(QStringLiteral("update-dir"),
        QStringLiteral("Release folder made by dervani-release publish (manifest, "
                       "signature, archive)."),
        QStringLiteral("path"));
    // The HTTP limits take their defaults from a default HttpLimits; the ranges they must fall in
    // are set in the table below.
    const HttpLimits limits;
    const auto headerMemory = option(QStringLiteral("header-limit"),
        QStringLiteral("Bytes of memory for one connection's request line and headers "
                       "(larger requests: 414/431)."),
        QStringLiteral("bytes"), QString::number(limits.headerMemory));
    const auto idleTimeout = option(QStringLiteral("idle-timeout"),
        QStringLiteral("Seconds a connection may stay silent before it is closed."), QStringLiteral("s"),
        QString::number(limits.idleTimeoutSeconds));
    const auto maxConnections
        = option(QStringLiteral("max-connections"), QStringLiteral("Connections held at once."),
            QStringLiteral("n"), QString::number(limits.maxConnections));
    const auto threads = option(QStringLiteral("threads"),
        QStringLiteral("Network threads (they also answer the pages without the database)."),
        QStringLiteral("n"), QString::number(limits.networkThreads));
    const auto workers = option(QStringLiteral("workers"),
        QStringLiteral("Workers for the database pages, each with a connection of its own."),
        QStringLiteral("n"), QString::number(limits.workers));
    const auto queue = option(QStringLiteral("queue"),
        QStringLiteral("Database pages that may wait for a worker (more: 503)."), QStringLiteral("n"),
        QString::number(limits.queueLimit));
    parser.addOptions({ listen, port, dbHost, dbPort, dbName, dbUser, dbPassword, dbPasswordFile, address,
        insideAddress, maintenance, refresh, probe, stateFile, filesDir, updateDir, headerMemory, idleTimeout,
        maxConnections, threads, workers, queue });

    // error is written without a null check on every failure path, so callers must pass one;
    // helpText is optional.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("unexpected argument: ") + parser.positionalArguments().constFirst();
        return false;
    }
    // Help is checked only after parsing succeeds and no positional arguments are given, so
    // "--help extra" is still an error.
    if (parser.isSet(help)) {
        if (helpText)
            *helpText = parser.helpText();
        return true;
    }

    // The values go into a fresh PortalOptions, not into the caller's.
    PortalOptions o;
    o.listenAddress = parser.value(listen);
    // QHostAddress accepts only numeric addresses, so a host name such as "localhost" is refused
    // here.
    if (QHostAddress(o.listenAddress).isNull()) {
        *error = QStringLiteral("--listen needs an IP address: ") + o.listenAddress;
        return false;
    }
    // Port 0 passes here, leaving the choice of port to the listener.
    if (!read_port(parser.value(port), o.port)) {
        *error = QStringLiteral("--port needs a number from 0 to 65535");
        return false;
    }
    quint16 databasePort = 0;
    // Unlike the listen port, 0 is refused for the database port.
    if (!read_port(parser.value(dbPort), databasePort) || databasePort == 0) {
        *error = QStringLiteral("--db-port needs a number from 1 to 65535");
        return false;
    }
    o.database.host = parser.value(dbHost);
    o.database.port = databasePort;
    o.database.database = parser.value(dbName);
    o.database.user = parser.value(dbUser);
    o.database.password = parser.value(dbPassword);
    // A password file overrides --db-password. Only its first line is used, with CR and LF
    // removed, so a file saved with CRLF endings gives the same password.
    if (parser.isSet(dbPasswordFile)) {
        QFile file(parser.value(dbPasswordFile));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the password file ") + file.fileName();
            return false;
        }
        o.database.password = QString::fromUtf8(file.readLine()).remove(u'\r').remove(u'\n');
    }

    o.state.addressCipher = parser.value(address);
    // insideAddressSet tells a given empty value apart from an absent option.
    if (parser.isSet(insideAddress)) {
        o.state.insideAddressCipher = parser.value(insideAddress);
        o.state.insideAddressSet = true;
    }
    o.state.maintenance = parser.value(maintenance);
    if (o.state.maintenance != u"0" && o.state.maintenance != u"1") {
        *error = QStringLiteral("--maintenance needs 0 or 1");
        return false;
    }
    o.state.refreshAddress = parser.value(refresh);
    if (o.state.refreshAddress != u"E" && o.state.refreshAddress != u"H") {
        *error = QStringLiteral("--refresh-address needs E or H");
        return false;
    }
    o.state.probe = parser.value(probe);
    o.stateFile = parser.value(stateFile);
    o.filesDir = parser.value(filesDir);
    o.updateDir = parser.value(updateDir);

    // Each entry pairs an option with its field and inclusive range, so all six numbers go through
    // one check.
    const struct
    {
        const QCommandLineOption& option;
        int* value;
        int low;
        int high;
    } numbers[] = {
        { headerMemory, &o.http.headerMemory, 4096, 1024 * 1024 },
        { idleTimeout, &o.http.idleTimeoutSeconds, 1, 3600 },
        { maxConnections, &o.http.maxConnections, 1, 100000 },
        { threads, &o.http.networkThreads, 1, 64 },
        { workers, &o.http.workers, 1, 256 },
        { queue, &o.http.queueLimit, 1, 100000 },
    };
    for (const auto& n : numbers) {
        bool ok = false;
        const int value = parser.value(n.option).toInt(&ok);
        // The message names the option by its first name, for example "--threads needs a number
        // from 1 to 64". Text that is not a number fails the same way as a number out of range.
        if (!ok || value < n.low || value > n.high) {
            *error = QStringLiteral("--%1 needs a number from %2 to %3")
                         .arg(n.option.names().constFirst())
                         .arg(n.low)
                         .arg(n.high);
            return false;
        }
        *n.value = value;
    }
    // Reached only when every check has passed.
    options = o;
    return true;
}
