#pragma once

#include "common/page_context.h"

#include <functional>

// The main window's message poll (`Timer1Timer`) with its popups: each new message brings
// the program forward (`bringToFront`, given by the main window) and opens a `Tbilgilendirme`
// of its own working with the same context. Failures go to the caller.
void poll_server_messages(const PageContext& context, const std::function<void()>& bringToFront = {});

// Closes every message popup still open (the program is ending: a popup is a window of its
// own, which would keep the program running, and its "Sipariş Gönder" live, after the main
// window has gone).
void close_message_popups();
