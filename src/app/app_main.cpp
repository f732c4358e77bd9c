#include "app/app_main.h"

int runKunoichi(int, char**) {
    return 0;
}
