#pragma once

#include <QString>

// The program's own version and the version of the database it works with. Every build of
// the program sets both in main() from its build settings; the defaults are those of the
// program as published, and what the tests see.
struct ProgramIdentity
{
    // compared with an update manifest's "Surum"
    QString version = QStringLiteral("2.2.4.1");
    // compared with "select versiyon from ayarlar"
    QString database_version = QStringLiteral("1.0");
};

// The one identity of the run.
ProgramIdentity& program_identity();
