// The process entry of the game: parses the command line, boots the engine and runs.
#pragma once

// Returns the process exit status: 0 normal end, 1 content or start-up error, 2 bad command line.
int runKunoichi(int argc, char** argv);

// The orderly end of a run, whether the launch failed or the game ran: waits until the
// task pool has no work left (a preload may still be decoding sounds or pictures), then
// shuts the audio engine, the save store and the director's backend binding down.
// Main thread.
void shutdownApplication();
