#pragma once

// The main window's message poll (`Timer1Timer`) with its popups: each new message brings
// the program forward and opens a `Tbilgilendirme` of its own. Runs on MyConnection1;
// failures go to the caller.
void poll_server_messages();
