#include "platform/end_request.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <thread>

namespace numi {

namespace {

std::atomic<bool> g_endRequestArrived{false};

}  // namespace

bool EndRequestArrived() { return g_endRequestArrived; }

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
            if (sigwait(&set, &signal) != 0) continue;
            g_endRequestArrived = true;
            onRequest();
        }
    }).detach();
}

namespace {

void (*g_lastWords)() = nullptr;

int DisplayLost(void* /* Display* */) {
    static bool ending = false;
    // What the last words do may reach the window system again, which brings us back here.
    if (!ending) {
        ending = true;
        std::fputs("numi: the display has gone; ending\n", stderr);
        if (g_lastWords) g_lastWords();
    }
    _exit(0);
}

}  // namespace

void WatchDisplayLoss(void (*lastWords)()) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // The X library is loaded with SDL's video; it is asked for by name so that numi does not
    // link against it for this one call.
    using IoErrorHandler = int (*)(void*);
    using SetHandler = IoErrorHandler (*)(IoErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    if (!set) return;
    g_lastWords = lastWords;
    set(DisplayLost);
}

}  // namespace numi
