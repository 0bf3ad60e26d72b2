/*
 * Runs the arrival check with one Query reused for two lookups. The first asks whether the
 * customer has tracked stock arrivals, which leads to the shake, the pause and the list dialog.
 * The second reads the opportunity page address from the settings.
 */
#include "arrival_check.h"

#include "common/shake_window.h"
#include "data/query.h"
#include "followups/followup_statements.h"
#include "followups/tstoka_giren_urunler.h"
#include "session/session_state.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

std::optional<QString> dxfTimer1EndOfTime(const PageContext& context, QWidget* window, ShakeTrace* trace)
{
    Query lookup(context.connection);
    lookup.setSql(arrivals_statement(context.session.cari_artis));
    lookup.open();
    const bool arrived = !lookup.isEmpty();
    lookup.close();
    if (arrived) {
        // Without a window there is no shake, but the dialog is still shown.
        if (window)
            shake_window(window, 15, shake_sound_file(context.session.program_folder), trace);
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        // Runs pending events other than user input for 100 ms between the shake and the dialog.
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        auto* dialog = new Tstoka_giren_urunler(context, window);
        dialog->showModalList();
    }

    std::optional<QString> opportunity;
    lookup.setSql(opportunity_address_statement());
    lookup.open();
    if (!lookup.isEmpty()) {
        const QString address = lookup.text(QStringLiteral("anasayfa0")).trimmed();
        // A blank address, like a missing row, leaves the result empty.
        if (!address.isEmpty())
            opportunity = address;
    }
    lookup.close();
    return opportunity;
}
