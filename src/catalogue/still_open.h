#pragma once

#include <QList>
#include <QPointer>

// The windows of a list that are still open, in the list's order (a window that has gone
// leaves a null pointer behind).
template<class Window> QList<Window*> still_open(const QList<QPointer<Window>>& windows)
{
    QList<Window*> open;
    for (const QPointer<Window>& window : windows)
        if (window)
            open << window.data();
    return open;
}
