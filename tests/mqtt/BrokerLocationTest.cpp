#include <gtest/gtest.h>

#include "core/ValdError.h"
#include "mqtt/BrokerLocation.h"

namespace {

struct BrokerCase {
  const char* url;
  bool tls;
  const char* user;
  const char* host;
  uint16_t port;
  const char* prefix;
  const char* described;
};

void PrintTo(const BrokerCase& c, std::ostream* os) {
  *os << c.url;
}

class BrokerUrl : public testing::TestWithParam<BrokerCase> {};

TEST_P(BrokerUrl, NamesTheBrokerAndThePrefix) {
  const BrokerCase& c = GetParam();
  const BrokerLocation broker = ParseBrokerLocation(QString::fromUtf8(c.url));
  EXPECT_EQ(broker.tls, c.tls);
  EXPECT_EQ(broker.user, QString::fromUtf8(c.user));
  EXPECT_TRUE(broker.password.isEmpty());
  EXPECT_EQ(broker.host, QString::fromUtf8(c.host));
  EXPECT_EQ(broker.port, c.port);
  EXPECT_EQ(broker.prefix, QString::fromUtf8(c.prefix));
  EXPECT_EQ(broker.Describe(), QString::fromUtf8(c.described));
}

INSTANTIATE_TEST_SUITE_P(Urls, BrokerUrl,
                         testing::Values(BrokerCase{"mqtt://hall@10.0.0.9:1884/site/a", false, "hall",
                                                    "10.0.0.9", 1884, "site/a", "10.0.0.9:1884"},
                                         BrokerCase{"mqtt://broker.invalid", false, "", "broker.invalid",
                                                    1883, "vald", "broker.invalid:1883"},
                                         BrokerCase{"mqtts://broker.invalid/", true, "", "broker.invalid",
                                                    8883, "vald", "broker.invalid:8883"},
                                         BrokerCase{"MQTTS://[::1]:1999/home/", true, "", "::1", 1999, "home",
                                                    "[::1]:1999"}));

struct RefusedCase {
  const char* url;
  const char* reason;  // what the message says after the address
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.url;
}

class RefusedBrokerUrl : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBrokerUrl, SaysWhy) {
  try {
    ParseBrokerLocation(QString::fromUtf8(GetParam().url));
    FAIL() << "accepted";
  } catch (const ValdError& error) {
    EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Bad MQTT broker \""))) << error.what();
    EXPECT_TRUE(error.Message().endsWith(QString::fromUtf8(GetParam().reason) + QLatin1Char('.')))
        << error.what();
    // A password given all the same is not repeated.
    EXPECT_FALSE(error.Message().contains(QStringLiteral("secret"))) << error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RefusedBrokerUrl,
    testing::Values(
        RefusedCase{"http://broker.invalid", "expected mqtt://user@host:port/prefix or mqtts://..."},
        RefusedCase{"mqtt:///prefix", "expected mqtt://user@host:port/prefix or mqtts://..."},
        RefusedCase{"broker.invalid", "expected mqtt://user@host:port/prefix or mqtts://..."},
        RefusedCase{"mqtt://hall:secret@broker.invalid",
                    "give the password in VALD_MQTT_PASSWORD, not in the address"},
        RefusedCase{"mqtt://broker.invalid:0", "port 0 is no port"},
        RefusedCase{"mqtt://broker.invalid?retain=0", "the address takes no query and no fragment"},
        RefusedCase{"mqtt://broker.invalid/a//b",
                    "the topic prefix \"a//b\" holds an empty level or a wildcard (+ #)"},
        RefusedCase{"mqtt://broker.invalid/site/+",
                    "the topic prefix \"site/+\" holds an empty level or a wildcard (+ #)"},
        RefusedCase{"mqtt://broker.invalid/%23",
                    "the topic prefix \"#\" holds an empty level or a wildcard (+ #)"}));

}  // namespace
