#include "platform/on_demand_library.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "classroom/pg_connection.h"

namespace {

bool Mapped(const std::string& soname) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream all;
    all << maps.rdbuf();
    return all.str().find(soname) != std::string::npos;
}

#define LIBC_FUNCTIONS(X) X(strlen) X(atoi)
struct LibcFunctions {
    NUMI_LIBRARY_FUNCTIONS(LIBC_FUNCTIONS)
};
// Declared and defined nowhere: no library has it.
extern "C" int numi_no_such_function(void);
#define ZLIB_FUNCTIONS(X) X(zlibVersion) X(numi_no_such_function)
struct ZlibFunctions {
    NUMI_LIBRARY_FUNCTIONS(ZLIB_FUNCTIONS)
};

}  // namespace

// A run that never meets a class server never loads its client (and the TLS and Kerberos
// libraries that come with it): the first address read loads it.
TEST(OnDemandLibraryTest, TheClassServersClientIsLoadedWhenFirstUsed) {
    EXPECT_FALSE(Mapped("libpq.so"));
    const std::string shown = numi::ConninfoForLog("host=school dbname=class password=secret");
    EXPECT_NE(shown.find("host=school"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("secret"), std::string::npos) << shown;
    EXPECT_TRUE(Mapped("libpq.so"));
}

TEST(OnDemandLibraryTest, ALibraryOrAFunctionThatIsMissingIsToldByName) {
    numi::OnDemandLibrary libc("libc.so.6");
    LibcFunctions c;
    ASSERT_TRUE(libc.Fill(c)) << libc.Error();
    EXPECT_EQ(c.strlen("numi"), 4u);

    numi::OnDemandLibrary zlib("libz.so.1");
    ZlibFunctions z;
    EXPECT_FALSE(zlib.Fill(z));
    EXPECT_NE(zlib.Error().find("libz.so.1 has no numi_no_such_function"), std::string::npos) << zlib.Error();
    // Asked again, it stays as it was found, without opening anything again.
    EXPECT_FALSE(zlib.Fill(z));

    numi::OnDemandLibrary none("libnumi-not-installed.so.1");
    LibcFunctions n;
    EXPECT_FALSE(none.Fill(n));
    EXPECT_NE(none.Error().find("libnumi-not-installed.so.1"), std::string::npos) << none.Error();
    EXPECT_EQ(n.strlen, nullptr);
}
