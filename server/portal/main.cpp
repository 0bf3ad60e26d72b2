// dervani-portal: the portal and configuration web server (see portal_server.h).
#include "portal_options.h"
#include "portal_server.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dervani-portal"));

    PortalOptions options;
    QString error;
    QString help;
    // When parsing fails, the message goes to stderr and the exit code is 2. When the arguments
    // ask for help, parsing succeeds with help filled in, and the text is printed to stdout with
    // exit code 0.
    if (!parse_portal_options(QCoreApplication::arguments(), options, &error, &help)) {
        QTextStream(stderr) << "dervani-portal: " << error << '\n';
        return 2;
    }
    if (!help.isEmpty()) {
        QTextStream(stdout) << help;
        return 0;
    }

    // This is only a warning and the server still starts. It is not shown when a state file is
    // given.
    if (options.state.addressCipher.isEmpty() && options.stateFile.isEmpty())
        QTextStream(stderr)
            << "dervani-portal: no --address-cipher given: ip0.txt and the server list carry no address\n";
    PortalServer server(std::move(options));
    // start returns the bound port, or 0 when listening fails. The address and port in the message
    // are read back through the server's context because options was moved into the server.
    const quint16 port = server.start();
    if (port == 0) {
        QTextStream(stderr) << "dervani-portal: cannot listen on " << server.context().options().listenAddress
                            << ':' << server.context().options().port << '\n';
        return 1;
    }
    QTextStream(stdout) << "listening on " << port << Qt::endl;
    return QCoreApplication::exec();
}
