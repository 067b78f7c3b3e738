#pragma once
#include <mutex>
#include <string>

namespace numi {

// A shared library opened the first time one of its functions is wanted. The print service's and
// the class server's clients bring TLS, Kerberos and LDAP libraries with them: megabytes in every
// process and their loading at every start, for runs that mostly neither print nor send to a class.
class OnDemandLibrary {
public:
    explicit OnDemandLibrary(const char* soname) : soname_(soname) {}
    OnDemandLibrary(const OnDemandLibrary&) = delete;
    OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

    // Opens it on the first call, from whichever thread asks first. False when it is not installed
    // or lacks one of the functions asked for; Error() then says which.
    template <typename Table>
    bool Fill(Table& table) {
        std::call_once(once_, [&] { loaded_ = Open() && table.Resolve(*this); });
        return loaded_;
    }
    // A function of the open library; null (and noted for Error()) when it has none of that name.
    void* Find(const char* name);
    const std::string& Error() const { return error_; }

private:
    bool Open();
    const char* soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    bool loaded_ = false;
    std::string error_;
};

}  // namespace numi

// A table of a library's functions, typed by the library's own header:
//   #define MY_FUNCTIONS(X) X(fooOpen) X(fooClose)
//   struct FooFunctions { NUMI_LIBRARY_FUNCTIONS(MY_FUNCTIONS) };
#define NUMI_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define NUMI_LIBRARY_RESOLVE(name) ok = (name = reinterpret_cast<decltype(name)>(library.Find(#name))) != nullptr && ok;
#define NUMI_LIBRARY_FUNCTIONS(LIST)                    \
    LIST(NUMI_LIBRARY_POINTER)                          \
    bool Resolve(::numi::OnDemandLibrary& library) {    \
        bool ok = true;                                 \
        LIST(NUMI_LIBRARY_RESOLVE)                      \
        return ok;                                      \
    }
