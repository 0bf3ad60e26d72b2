#pragma once

#include "data/connection.h"
#include "portal_state.h"

#include <QString>
#include <QStringList>

// How the portal server is started (its command line).
struct PortalOptions
{
    QString listenAddress = QStringLiteral("127.0.0.1");
    // 0: any free port.
    quint16 port = 8080;
    // Database of the report pages and of the address-key cipher; no database when the name
    // is empty.
    ConnectionSettings database;
    // State at start; see portal_state.h.
    PortalState state;
    QString stateFile;
    // Folder of the published documents (sub-folders "musteri" and "plasiyer"); the built-in
    // sample documents when empty.
    QString filesDir;
    // The published release (dervani-release publish): its manifest, the manifest's signature
    // and the archive; no release is offered when empty.
    QString updateDir;
};

// Reads the command line (arguments[0] is the program). Returns false with a message in
// *error for an unknown option, a missing value or a value out of range; *helpText is set
// (and true returned) when --help was asked for.
bool parse_portal_options(const QStringList& arguments, PortalOptions& options, QString* error,
                          QString* helpText = nullptr);
