#pragma once

#include <QString>

class QWidget;

#include <functional>

// What code outside the main window may ask of it, without reaching into its widgets. The
// main window fills these when it is created and empties them when it is destroyed; until
// then they do nothing.
struct MainWindowHooks
{
    // the wait frame `bekle1`
    std::function<void()> show_wait_frame;
    std::function<void()> hide_wait_frame;
    // the server message timer `Timer1`
    std::function<void(bool on)> set_message_timer;
    // the count-up clock `dxfTimer1` of the arrival check
    std::function<void(bool on)> set_arrival_clock;
    // the arrival clock reset to 0 and started again (customer logins only)
    std::function<void()> restart_arrival_clock;
    // the window itself, for dialogs and the shake
    std::function<QWidget*()> window;
    // the "Fırsat" page's browser pane sent to a complete address
    std::function<void(const QString& address)> show_opportunity_address;

    // A sales representative chose another customer: the search page, the window caption
    // ("{cari_kodu} - {unvani}"), the basket and its note start afresh for that customer.
    std::function<void()> reset_for_new_customer;
    // Brings the program forward: the main window shown normally, restored, raised and made
    // the active window (before a server message pops up over it).
    std::function<void()> bring_to_front;
    // The window caption.
    std::function<void(const QString& caption)> set_caption;
    // The account page "Cari Hesabım" loaded again, as its "Sayfayı Yenile" does.
    std::function<void()> reload_account_page;
    // The basket note emptied.
    std::function<void()> clear_basket_note;
    // The catalogue's passive-supplier filter built again for the customer now open.
    std::function<void()> reload_passive_supplier_filter;
};

MainWindowHooks& main_window_hooks();

// Calls a hook when it is set.
template<typename Hook, typename... Args> void call_hook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}
