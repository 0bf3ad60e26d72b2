#include "arrival_check.h"

#include "common/shake_window.h"
#include "data/data_module.h"
#include "data/query.h"
#include "followups/followup_statements.h"
#include "followups/tstoka_giren_urunler.h"
#include "session/main_window_hooks.h"
#include "session/session_state.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

void dxfTimer1EndOfTime(ShakeTrace* trace)
{
    MainWindowHooks& hooks = main_window_hooks();
    call_hook(hooks.set_arrival_clock, false);
    QWidget* window = hooks.window ? hooks.window() : nullptr;

    Query temp1(MyConnection1());
    temp1.setSql(arrivals_statement(session_state().cari_artis));
    temp1.open();
    const bool arrived = !temp1.isEmpty();
    temp1.close();
    if (arrived) {
        if (window)
            shake_window(window, 15, true, trace);
        QEventLoop pause;
        QTimer::singleShot(100, &pause, &QEventLoop::quit);
        pause.exec(QEventLoop::ExcludeUserInputEvents);
        auto* dialog = new Tstoka_giren_urunler(window);
        dialog->showModalList();
    }

    temp1.setSql(opportunity_address_statement());
    temp1.open();
    if (!temp1.isEmpty()) {
        const QString address = temp1.text(QStringLiteral("anasayfa0")).trimmed();
        if (!address.isEmpty())
            call_hook(hooks.show_opportunity_address, address);
    }
    temp1.close();
    call_hook(hooks.restart_arrival_clock);
}
