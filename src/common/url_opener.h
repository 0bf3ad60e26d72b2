#pragma once

#include <QUrl>
#include <functional>

// Opens an address in the program the desktop assigns to it (the mail program for "mailto:",
// the browser for "http:"). Goes through a replaceable function: tests install one that keeps
// the address instead of starting a program.
bool open_url_externally(const QUrl& url);

// Installs the function open_url_externally calls; an empty function restores the desktop's
// (QDesktopServices::openUrl). Returns the one it replaces.
std::function<bool(const QUrl&)> set_url_opener(std::function<bool(const QUrl&)> opener);
