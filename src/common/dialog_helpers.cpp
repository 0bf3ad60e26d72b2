/*
 * Wraps the shared dialogs. Message and yes/no dialogs show their text after three blank lines.
 * Field hints are logged through DialogHook before the balloon appears. Coded messages are looked
 * up on the server by their code.
 */
#include "dialog_helpers.h"

#include "data/query.h"
#include "data/sql_text.h"
#include "data/text_utils.h"
#include "dialog_hook.h"
#include "memo.h"
#include "tdiyalog.h"
#include "thata.h"
#include "tmesaj_var.h"
#include "warning_balloon.h"

#include <QApplication>

namespace {

// Clears the memo first, so no earlier lines stay behind.
void fillCentred(Memo* memo, const QString& text)
{
    memo->clearLines();
    for (int i = 0; i < 3; ++i)
        memo->addLine(QString());
    memo->addLine(text);
}

} // namespace

void show_message(const QString& text)
{
    Tmesaj_var dialog;
    fillCentred(dialog.memo(), text);
    dialog.execute();
}

bool ask_confirmation(const QString& text)
{
    Tdiyalog dialog;
    fillCentred(dialog.memo(), text);
    return dialog.execute();
}

void show_error_report(const SessionState& session, const QString& text)
{
    Thata report(session);
    report.addLine(text);
    report.execute();
}

void hint_missing_field(QWidget* field, const QString& text)
{
    hint_field(field, QStringLiteral("Eksik Bilgi"), text);
}

void hint_field(QWidget* field, const QString& heading, const QString& text)
{
    // The hint is logged even when `field` is null; in that case no balloon appears.
    DialogHook::record(QStringLiteral("JvBalloonHint1"), heading, text);
    QApplication::beep();
    if (field)
        WarningBalloon::showAt(field, heading, text, 5000);
}

QString coded_message_text(Connection& connection, const QString& code)
{
    Query query(connection);
    // The code is trimmed and quoted with sql_quote before it is joined into the statement.
    query.setSql(QStringLiteral("select kodu,aciklama from kivra_aciklama_listesi where kodu=")
        + sql_quote(trim_text(code)));
    query.open();
    // Only an empty result gives the fallback text; otherwise the aciklama field is returned.
    if (query.isEmpty())
        return QStringLiteral("Açıklama Listesinde Aranılan Kod Bulunamadı. Satıcınızla Görüşünüz !");
    return query.text(QStringLiteral("aciklama"));
}

void show_coded_message(Connection& connection, const QString& code)
{
    show_message(coded_message_text(connection, code));
}
