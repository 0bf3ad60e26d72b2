#pragma once

// The main window's message poll (`Timer1Timer`) with its popups: each new message brings
// the program forward and opens a `Tbilgilendirme` of its own. Runs on MyConnection1;
// failures go to the caller.
void poll_server_messages();

// Closes every message popup still open (the program is ending: a popup is a window of its
// own, which would keep the program running, and its "Sipariş Gönder" live, after the main
// window has gone).
void close_message_popups();
