/*
 * Checks a web address and starts the desktop's opener with it as a single argument, leaving a
 * detached thread to wait for the child.
 */
#include "platform/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace numi {

bool IsSafeWebAddress(const std::string& url) {
    size_t rest;
    if (url.rfind("http://", 0) == 0) rest = 7;
    else if (url.rfind("https://", 0) == 0) rest = 8;
    else return false;
    if (url.size() == rest || url.size() > 2000) return false;
    static const char* allowed = "-._~:/?#[]@!$&'()*+,;=%";
    for (char c : url) {
        // strchr also finds the zero that ends the list, so a zero byte inside url counts as
        // allowed here; the separate test below refuses it.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || std::strchr(allowed, c);
        if (!ok || c == '\0') return false;
    }
    return true;
}

bool OpenWebAddress(const std::string& url) {
    if (!IsSafeWebAddress(url)) return false;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // Collect the opener when it ends, so that it does not linger as a zombie.
    std::thread([pid] {
        int status;
        waitpid(pid, &status, 0);
    }).detach();
    // True says that the opener was started, not that it showed the page.
    return true;
}

}  // namespace numi
