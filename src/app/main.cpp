#include "app/application.h"
#include "app/program.h"
#include "platform/process_setup.h"

int main(int argc, char* argv[])
{
    prepare_process();
    Application app(argc, argv);
    return run_program(app);
}
