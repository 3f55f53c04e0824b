// Setup strings as wpSetup and wpScanSetupString read them.
#include "wps/setup_string.h"

#include <gtest/gtest.h>

namespace {

using os2::wps::find_setup_value;
using os2::wps::parse_setup_string;

// One lookup per row. A null value means the key must be absent, while "" means it is present with
// nothing after it, as for both "FILTER=;" and a bare "FILTER".
struct ScanCase {
  const char* setup;
  const char* key;
  const char* value;  // null: the key is absent
};

TEST(SetupString, FindsValuesByKey) {
  const ScanCase cases[] = {
      {"OPEN=DEFAULT", "OPEN", "DEFAULT"},
      {"OPEN=DEFAULT;", "open", "DEFAULT"},
      {"TITLE=x;FILTER=*.txt;OPEN=DEFAULT", "FILTER", "*.txt"},
      {"FILTER=;", "FILTER", ""},
      {"FILTER", "FILTER", ""},
      {"FILTER=a^;b;OPEN=DEFAULT", "FILTER", "a;b"},
      {"FILTER=a^^b", "FILTER", "a^b"},
      {"FILTER=a=b", "FILTER", "a=b"},
      {"FILTER=first;FILTER=second", "FILTER", "first"},
      {";;FILTER=x;;", "FILTER", "x"},
      {"FILTERX=1;XFILTER=2", "FILTER", nullptr},
      {"", "OPEN", nullptr},
      {"OPEN=DEFAULT", "", nullptr},
  };
  for (const auto& c : cases) {
    // Names the failing row, since all rows share the same expectations.
    SCOPED_TRACE(std::string(c.setup) + " / " + c.key);
    auto value = find_setup_value(c.setup, c.key);
    if (!c.value) {
      EXPECT_FALSE(value.has_value());
      continue;
    }
    // Stops here if the key was not found, because reading an empty optional is undefined.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.value);
  }
}

TEST(SetupString, EscapedValueRoundTrips) {
  const std::string value = "a;b^c=d";
  auto setup = "FILTER=" + os2::wps::escape_setup_value(value) + ";OPEN=DEFAULT";
  auto pairs = parse_setup_string(setup);
  // An unescaped semicolon in the value would split the string into three parts, so the count of
  // two shows that the escape held.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].second, value);
  EXPECT_EQ(pairs[1].first, "OPEN");
}

}  // namespace
