// Entry point: hands the command line to the application shell.
#include "program/app_main.h"

int main(int argc, char** argv) {
    return runKunoichi(argc, argv);
}
