/*
 * Maps the message of a failure nobody handled to one of four reactions, and gives each reaction
 * the text the handler shows.
 */
#include "failure_reaction.h"

#include "data/text_utils.h"

FailureReaction classify_failure(const QString& m)
{
    const QString t = trim_text(m);
    // The equality tests use the trimmed text t; the contains tests use the message as given.
    if (t == QLatin1String("HTTP/1.1 404 Not Found"))
        return FailureReaction::ConnectionFileMissing;
    // Tested before the lost-link codes, so an access-denied text that also contains "10061" still
    // reads as an invalid user.
    if (m.contains(QLatin1String("Access denied for user")))
        return FailureReaction::InvalidUser;
    // The mid(56, 7) test looks at one fixed position: it matches only when "(10061)" starts at
    // character 56 of the trimmed text, and a shorter text gives an empty mid that fails it.
    if (t == QLatin1String("SQL Error: MySQL server has gone away")
        || t
            == QLatin1String("Lost connection to MySQL server during query\r\n"
                             "Socket error on read. WSAGetLastError return 10054($2746)")
        || m.contains(QLatin1String("10053")) || m.contains(QLatin1String("10061"))
        || m.contains(QLatin1String("10054($2746)"))
        || m.contains(QLatin1String("Can't connect to MySQL server on"))
        || t == QLatin1String("EldSocketError") || t.mid(56, 7) == QLatin1String("(10061)")
        || t == QLatin1String("SQL Error: Lost connection to MySQL server during query"))
        return FailureReaction::ReconnectQuestion;
    return FailureReaction::ErrorReport;
}

QString failure_reaction_message(FailureReaction reaction)
{
    switch (reaction) {
    case FailureReaction::ConnectionFileMissing:
        return QStringLiteral("Bağlantı Dosyası Bulunamadı.Lütfen Dervani İle Görüşünüz !");
    case FailureReaction::InvalidUser:
        return QStringLiteral("Geçersiz Kullanıcı !");
    case FailureReaction::ReconnectQuestion:
        return QStringLiteral("Server Bağlantısı Koptu.Yeniden Bağlantı Yapılsınmı ?");
    // ErrorReport has no text of its own: it falls through to the empty string below.
    case FailureReaction::ErrorReport:
        break;
    }
    return {};
}
