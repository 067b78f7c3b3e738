#include "platform/on_demand_library.h"

#include <dlfcn.h>

namespace numi {

bool OnDemandLibrary::Open() {
    // Local: its names stay out of the way of every other library's.
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? why : std::string(soname_) + " cannot be opened";
    }
    return handle_ != nullptr;
}

void* OnDemandLibrary::Find(const char* name) {
    void* f = handle_ ? dlsym(handle_, name) : nullptr;
    if (!f && error_.empty()) error_ = std::string(soname_) + " has no " + name;
    return f;
}

}  // namespace numi
