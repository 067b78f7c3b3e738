#pragma once
#include <functional>

namespace numi {

// The system's request to end (SIGTERM at logout, SIGHUP when the terminal or session goes,
// SIGINT) handled as a message rather than in a signal handler: the signals are blocked in every
// thread and one thread of ours waits for them, then calls `onRequest` (from that thread, so it
// must only set a flag and wake the message pump). Call before any other thread is started, so
// that every thread inherits the blocked set.
void WatchEndRequests(std::function<void()> onRequest);
// Whether a request has come since WatchEndRequests: for the start, before there is anything that
// onRequest could hand it to.
bool EndRequestArrived();

// The display going away (the X server ended with the session, a remote connection dropped)
// leaves no message to answer: the window system's library ends the process from inside the call
// that found the connection gone. `lastWords` runs there first, once, on the UI thread, and
// must save what must be kept before anything that draws; numi then ends with status 0. Call
// once the window is open; with another video driver nothing is watched.
void WatchDisplayLoss(void (*lastWords)());

}  // namespace numi
