#pragma once

#include <QObject>
#include <functional>

// Runs a piece of work on the GUI thread once the events already waiting have been handled:
// a key press that asked for it has reached its widget by then. Requests made before the work
// runs are folded into one run; stop() drops a pending run. (On the original platform a worker
// thread handed the work back to the GUI thread; the work itself always ran there.)
class DeferredCall final : public QObject
{
    Q_OBJECT

public:
    explicit DeferredCall(std::function<void()> work, QObject* parent = nullptr);

    void request();
    void stop();
    bool isPending() const { return m_pending; }

private:
    std::function<void()> m_work;
    bool m_pending = false;
    quint64 m_generation = 0;
};
