#pragma once

#include <QString>

// What the application-wide failure handler does with a failure that no code handled.
enum class FailureReaction
{
    // "Bağlantı Dosyası Bulunamadı.Lütfen Dervani İle Görüşünüz !"
    ConnectionFileMissing,
    // "Geçersiz Kullanıcı !"
    InvalidUser,
    // the link to the server is gone: ask whether to reconnect
    ReconnectQuestion,
    // everything else: the error report window
    ErrorReport,
};

// Classifies a failure by its message text. The tests run in a fixed order and the first that
// matches decides; "contains" and "equals" are case-sensitive, "equals" compares the text
// trimmed of leading and trailing blanks and control characters.
FailureReaction classify_failure(const QString& message);

// The texts the handler shows.
QString failure_reaction_message(FailureReaction reaction);
