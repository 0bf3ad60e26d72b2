#pragma once

#include <QString>

// The file `name` in <build>/screenshots, the folder made if need be: where the GUI tests draw
// the screens, and where the user's guide takes its pictures from. The guide's builder finds the
// pictures a test draws by the "name.png" texts of a source that names the screenshots folder
// (this header's name does).
QString screenshots_path(const QString& name);
