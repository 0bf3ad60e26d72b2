/*
 * Sends addresses to the desktop's handler unless a replacement is installed; both functions share
 * that replacement through one function-local static.
 */
#include "url_opener.h"

#include <QDesktopServices>

namespace {

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> o;
    return o;
}

} // namespace

bool open_url_externally(const QUrl& url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

std::function<bool(const QUrl&)> set_url_opener(std::function<bool(const QUrl&)> o)
{
    return std::exchange(opener(), std::move(o));
}
