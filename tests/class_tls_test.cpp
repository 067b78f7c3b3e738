// The class server over TLS as a school would run it: the connection the class page makes with its
// certificate check on (sslmode=verify-full) goes through to a server whose certificate the
// school's CA signed for its name, and is refused by a server of another CA or under another name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "classroom/class_joining.h"
#include "classroom/pg_connection.h"
#include "harness.h"
#include "private_server.h"

namespace numi {
namespace {

namespace fs = std::filesystem;

bool Openssl(const std::string& args, const fs::path& folder) {
    std::string command = "cd '" + folder.string() + "' && openssl " + args + " >>openssl.log 2>&1";
    return std::system(command.c_str()) == 0;
}

// A CA, and a certificate it signed for "localhost" only; a second CA that signed nothing here.
bool MakeCertificates(const fs::path& dir) {
    test::WriteFile(dir / "san.ext", "subjectAltName=DNS:localhost\n");
    return Openssl("req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=school-ca -keyout ca.key -out ca.crt", dir) &&
           Openssl("req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=other-ca -keyout other.key -out other.crt", dir) &&
           Openssl("req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout server.key -out server.csr", dir) &&
           Openssl("x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 "
                   "-extfile san.ext -out server.crt",
                   dir);
}

TEST(ClassServerTlsTest, VerifyFullTakesOnlyTheSchoolsCertificateForItsName) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command to make certificates";
    test::TempDir dir;
    ASSERT_TRUE(MakeCertificates(dir.path())) << test::ReadFile(dir.path() / "openssl.log");
    std::string why;
    std::unique_ptr<pgtest::PrivateServer> server = pgtest::PrivateServer::Start(&why);
    if (!server) GTEST_SKIP() << "no PostgreSQL server could start: " << why;
    ASSERT_TRUE(server->ServeTls((dir.path() / "server.crt").string(), (dir.path() / "server.key").string()));

    // What the class page writes with its check on, plus where the school's CA is.
    auto address = [&](const std::string& host, const std::string& ca) {
        ClassAddress a{host, std::to_string(server->Port()), "postgres", "numi_admin", true,
                       {{"sslrootcert", (dir.path() / ca).string()}, {"passfile", server->Folder() + "/admin.pgpass"}}};
        return ConninfoOf(a);
    };
    const struct {
        const char* what;
        std::string conninfo;
        const char* refusal;  // empty: it connects, over TLS
    } cases[] = {
        {"the school's CA, the certificate's name", address("localhost", "ca.crt"), ""},
        {"another CA", address("localhost", "other.crt"), "certificate verify failed"},
        {"the right CA, another name", address("127.0.0.1", "ca.crt"), "does not match host name"},
    };
    for (const auto& c : cases) {
        try {
            ServerConnection server(c.conninfo);
            EXPECT_STREQ(c.refusal, "") << c.what << ": connected";
            EXPECT_EQ(server.Exec("SELECT ssl::text FROM pg_stat_ssl WHERE pid = pg_backend_pid()").Text(0, 0), "true")
                << c.what;
        } catch (const ServerError& e) {
            EXPECT_NE(std::string(c.refusal), "") << c.what << ": " << e.what();
            if (*c.refusal) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
            }
        }
    }
}

}  // namespace
}  // namespace numi
