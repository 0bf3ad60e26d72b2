#pragma once

#include <QString>

class Connection;
class QWidget;
struct SessionState;

// The dialogs every window uses. All of them are modal (they pump messages until closed)
// except the balloon, and all go through DialogHook.

// The message dialog Tmesaj_var with three empty lines and then the text.
void show_message(const QString& text);

// The yes/no dialog Tdiyalog with three empty lines and then the question. Returns the
// answer.
bool ask_confirmation(const QString& text);

// The error report window Thata with the text as its one line, mailed for the session given.
void show_error_report(const SessionState& session, const QString& text);

// The warning balloon at an empty field: heading "Eksik Bilgi", the text, visible for
// 5000 ms, with the system's warning sound. Returns at once.
void hint_missing_field(QWidget* field, const QString& text);

// The same balloon with a heading of the caller's.
void hint_field(QWidget* field, const QString& heading, const QString& text);

// The text of a message code from the server's list (kivra_aciklama_listesi) in the message
// dialog; an unknown code shows "Açıklama Listesinde Aranılan Kod Bulunamadı. Satıcınızla
// Görüşünüz !". Runs on the connection given; server failures go to the caller.
void show_coded_message(Connection& connection, const QString& code);

// The text show_coded_message shows for a code.
QString coded_message_text(Connection& connection, const QString& code);
