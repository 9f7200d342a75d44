#include "service/system_proxy.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "service_test_support.h"
#include "test_support.h"

namespace tarvola::service {
namespace {

struct TProxyRow {
  const char* Name;
  const char* Value;
  const char* Address;
  const char* Port;
  const char* User = "";
  const char* Password = "";
};

void PrintTo(const TProxyRow& row, std::ostream* os) { *os << row.Name; }


class ParseProxyServerTest : public ::testing::TestWithParam<TProxyRow> {};

TEST_P(ParseProxyServerTest, GivesTheHttpEntry) {
  const TProxyRow& row = GetParam();
  const TProxyAddress proxy = ParseProxyServer(QString::fromUtf8(row.Value), QStringLiteral("http"));
  EXPECT_EQ(proxy.Address.toStdString(), row.Address);
  EXPECT_EQ(proxy.Port.toStdString(), row.Port);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseProxyServerTest,
    ::testing::Values(
        TProxyRow{"Empty", "", "", ""},
        TProxyRow{"OneProxyForAll", "proxy.corp:8080", "", ""},
        TProxyRow{"HttpOnly", "http=proxy.corp:8080", "proxy.corp", "8080"},
        TProxyRow{"HttpFirst", "http=web.corp:3128;https=secure.corp:443", "web.corp", "3128"},
        TProxyRow{"HttpLast", "ftp=f.corp:21;https=s.corp:443;http=w.corp:81", "w.corp", "81"},
        TProxyRow{"UpperCaseLowered", "HTTP=Web.Corp:8080;FTP=x:1", "web.corp", "8080"},
        TProxyRow{"HttpsOnlyIsNotHttp", "https=secure.corp:443", "", ""},
        TProxyRow{"NoPort", "http=web.corp", "", "web.corp"},
        TProxyRow{"EmptyPort", "http=web.corp:;https=s:1", "web.corp", ""}),
    test::TRowName());

TEST(ProxyFromInternetSettingsTest, HonoursTheSwitch) {
  const QString server = QStringLiteral("http=web.corp:3128");
  EXPECT_EQ(ProxyFromInternetSettings(1, server, QStringLiteral("http")).Address, QStringLiteral("web.corp"));
  EXPECT_EQ(ProxyFromInternetSettings(1, server, QStringLiteral("http")).Port, QStringLiteral("3128"));
  for (int off : {0, 2, -1}) {
    const TProxyAddress proxy = ProxyFromInternetSettings(off, server, QStringLiteral("http"));
    EXPECT_TRUE(proxy.Address.isEmpty() && proxy.Port.isEmpty()) << off;
  }
}

class ParseProxyUrlTest : public ::testing::TestWithParam<TProxyRow> {};

TEST_P(ParseProxyUrlTest, GivesHostAndPort) {
  const TProxyRow& row = GetParam();
  const TProxyAddress proxy = ParseProxyUrl(QString::fromUtf8(row.Value));
  EXPECT_EQ(proxy.Address.toStdString(), row.Address);
  EXPECT_EQ(proxy.Port.toStdString(), row.Port);
  EXPECT_EQ(proxy.User.toStdString(), row.User);
  EXPECT_EQ(proxy.Password.toStdString(), row.Password);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseProxyUrlTest,
    ::testing::Values(TProxyRow{"Empty", "  ", "", ""},
                      TProxyRow{"Full", "http://proxy.corp:3128/", "proxy.corp", "3128"},
                      TProxyRow{"Bare", "proxy.corp:8080", "proxy.corp", "8080"},
                      TProxyRow{"WithUser", "http://me:s%40cr%3At@proxy.corp:8080", "proxy.corp", "8080", "me", "s@cr:t"},
                      TProxyRow{"UserWithoutPassword", "http://j%C3%B6rg@proxy.corp:8080", "proxy.corp", "8080", "j\u00F6rg"},
                      TProxyRow{"SchemePort", "http://proxy.corp", "proxy.corp", "80"},
                      TProxyRow{"Loopback", "http://127.0.0.1:9/", "127.0.0.1", "9"}),
    test::TRowName());

#ifndef _WIN32
// Lower case first, upper case when the lower-case name is missing.
TEST(ReadSystemProxyTest, EnvironmentValues) {
  const std::tuple<const char*, std::optional<QByteArray>, std::optional<QByteArray>, const char*> rows[] = {
      {"LowerFirst", "http://low.corp:1111", "http://up.corp:2222", "low.corp"},
      {"UpperWhenLowerIsMissing", std::nullopt, "up.corp:2222", "up.corp"},
      {"None", std::nullopt, std::nullopt, ""}};
  for (const auto& [name, lowerValue, upperValue, address] : rows) {
    SCOPED_TRACE(name);
    test::TEnvGuard lower("http_proxy", lowerValue);
    test::TEnvGuard upper("HTTP_PROXY", upperValue);
    EXPECT_EQ(ReadSystemProxy(QStringLiteral("http")).Address, QString::fromUtf8(address));
  }
}
#endif

}  // namespace
}  // namespace tarvola::service
