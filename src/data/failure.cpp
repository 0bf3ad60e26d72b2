/*
 * Builds the failure exceptions: what() is the class name and message joined once, as UTF-8, when
 * the failure is made. A database error counts as a lost link when Connection calls its code
 * either a loss or a connect failure.
 */
#include "failure.h"

#include "connection.h"

Failure::Failure(QString className, QString message)
    : m_className(std::move(className))
    , m_message(std::move(message))
    , m_what((m_className + QStringLiteral(": ") + m_message).toUtf8())
{ }

DatabaseError::DatabaseError(unsigned int code, QString message)
    : Failure(QStringLiteral("DatabaseError"), std::move(message))
    , m_code(code)
{ }

bool DatabaseError::isConnectionLoss() const noexcept
{
    return Connection::isLossCode(m_code) || Connection::isConnectFailureCode(m_code);
}
