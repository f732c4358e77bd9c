// The test binary keeps the default actions of SIGINT and SIGTERM: SDL would turn them
// into quit events that no test reads, and `timeout` or Ctrl-C could not stop the suite.
// The game itself keeps SDL's handlers, which end it cleanly through its frame loop.
#include <SDL2/SDL_hints.h>

namespace {

const bool kSignalsLeftAlone = SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1") == SDL_TRUE;

} // namespace
