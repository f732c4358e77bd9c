#include "platform/service_screens.h"

ServiceScreens& ServiceScreens::get() {
    static ServiceScreens instance;
    return instance;
}
