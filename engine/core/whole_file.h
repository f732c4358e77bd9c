// Files read whole, with as few waits as the platform allows. In a browser the file
// system lives on the page's main thread: every file call of a worker thread is carried
// out there and waits until the main thread is free (a frame or so on a slow phone). A
// decoder pulling a picture through a stream, or a search through ten folders, makes
// dozens of such calls; done here, each is one wait.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/value.h"

namespace eng {

// Runs work where the file system lives, and returns when it has run: at once on the
// desktop and on a browser's main thread; from a browser's worker, as one call on the
// page's main thread. work must not wait for the calling thread, nor throw.
void runOnFileThread(const std::function<void()>& work);

// The bytes of the file at path (a full path), read in one go on the file thread. On
// failure nothing is returned and error (if given) says "cannot open <path>" or "read error".
std::optional<Bytes> readWholeFile(const std::string& path, std::string* error = nullptr);

} // namespace eng
