#include "platform/end_request.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <thread>

namespace numi {

void WatchEndRequests(std::function<void()> onRequest) {
    // SDL would otherwise turn SIGTERM and SIGINT into a window close, which an exercise takes
    // for a child's Alt+F4.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set, onRequest = std::move(onRequest)] {
        for (;;) {
            int signal = 0;
            if (sigwait(&set, &signal) == 0) onRequest();
        }
    }).detach();
}

}  // namespace numi
