#include "app/application.h"
#include "app/program.h"

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    return run_program(app);
}
