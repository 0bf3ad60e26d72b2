#pragma once

#include <QString>
#include <functional>

class Application;
class QMainWindow;

// The program's run, from the single-instance lock to the end of the message loop.
//
// The login window and the main window are steps that tests may replace; by default they are
// the real windows.
struct ProgramSteps
{
    // Shows the login window modally; returns whether the login succeeded.
    std::function<bool()> login;
    // Creates the main window and runs the message loop until it closes.
    std::function<int()> main_window;
    // The folder of the single-instance lock (empty: the user's runtime folder).
    QString lock_folder;
    // The program folder (empty: the folder of the program file).
    QString program_folder;
};

// Runs the start-up in its order; returns the process's exit code.
int run_program(Application& app, const ProgramSteps& steps = {});

// Shows the main window maximised and runs the message loop until the window has closed
// (and is freed): the program ends then, whatever other windows of its own are still open.
int run_main_window(QMainWindow* window);
