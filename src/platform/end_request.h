#pragma once
#include <functional>

namespace numi {

// The system's request to end (SIGTERM at logout, SIGHUP when the terminal or session goes,
// SIGINT) handled as a message rather than in a signal handler: the signals are blocked in every
// thread and one thread of ours waits for them, then calls `onRequest` (from that thread, so it
// must only set a flag and wake the message pump). Call before any other thread is started, so
// that every thread inherits the blocked set.
void WatchEndRequests(std::function<void()> onRequest);

}  // namespace numi
