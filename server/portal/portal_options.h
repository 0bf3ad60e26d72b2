#pragma once

#include "data/connection.h"
#include "portal_state.h"

#include <QString>
#include <QStringList>

// How the portal speaks HTTP and how much it takes on at once. Every limit holds whether or not
// a front server stands before the portal.
struct HttpLimits
{
    // Memory for one connection's request line and headers (and its read buffer): a request
    // whose line and headers do not fit is answered 414 or 431 and its connection closed.
    int headerMemory = 32 * 1024;
    // A connection that sends nothing for this long (between requests, or in the middle of
    // one) is closed.
    int idleTimeoutSeconds = 15;
    // Connections held at once; more are refused until one ends.
    int maxConnections = 512;
    // Threads that read requests and write answers, and answer the light pages.
    int networkThreads = 2;
    // Workers that make the database pages, each with a database connection of its own.
    int workers = 8;
    // Database pages waiting for a worker; beyond it the answer is 503 with Retry-After.
    int queueLimit = 256;
};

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
    HttpLimits http;
};

// Reads the command line (arguments[0] is the program). Returns false with a message in
// *error for an unknown option, a missing value or a value out of range; *helpText is set
// (and true returned) when --help was asked for.
bool parse_portal_options(
    const QStringList& arguments, PortalOptions& options, QString* error, QString* helpText = nullptr);
