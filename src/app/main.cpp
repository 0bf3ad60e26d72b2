#include "app/application.h"
#include "app/program.h"
#include "platform/process_setup.h"
#include "platform/program_identity.h"
#include "platform/program_restart.h"

int main(int argc, char* argv[])
{
    prepare_process();
    program_identity()
        = { QStringLiteral(DERVANI_PROGRAM_VERSION), QStringLiteral(DERVANI_DATABASE_VERSION) };
    Application app(argc, argv);
    const int code = run_program(app);
    // after an update: the new program, now that this one has let go of its lock
    start_requested_program();
    return code;
}
