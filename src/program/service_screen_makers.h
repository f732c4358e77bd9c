// The screens AppUtils puts up for the services, made by the screens that draw them: the
// "ok" dialog for its messages, the waiting screen under a video, the rating prompt.
#pragma once

// At launch, before the first screen; tests that need those screens call it too.
void connectServiceScreens();
