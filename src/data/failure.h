#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Every failure of the program is an exception of this type: it carries the class name shown
// in the error report and the message text that the application-wide handler classifies.
class Failure : public std::exception
{
public:
    Failure(QString className, QString message);

    const QString& className() const noexcept { return m_className; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_className;
    QString m_message;
    QByteArray m_what;
};

// A failure reported by the database server or by the connection to it. `code` is the
// server's or the connection library's error number (0 when unknown).
class DatabaseError final : public Failure
{
public:
    DatabaseError(unsigned int code, QString message);

    unsigned int code() const noexcept { return m_code; }
    // The link to the server is gone (or was refused): the reconnect question applies.
    bool isConnectionLoss() const noexcept;

private:
    unsigned int m_code;
};
