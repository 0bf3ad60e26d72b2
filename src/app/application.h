#pragma once

#include <QApplication>

class Connection;
struct SessionState;

// The program's application object: every failure that escapes an event handler, in the main
// loop and inside modal windows alike, reaches the failure handler (`ApplicationEvents1Exception`)
// through notify(). The constructor installs that handler as the failure funnel's sink.
class Application final : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;
};

// The handler with the program's real dialogs and probe, reconnecting `connection` and
// reporting for `session`.
void handle_failure(
    Connection& connection, const SessionState& session, const QString& className, const QString& message);
