// Bad help sources stop the help compiler with the line and the reason;
// damaged libraries are refused by the reader.
#include <gtest/gtest.h>

#include "help/help_library.h"
#include "tools/hc/hc_compiler.h"

namespace os2::help::test {
namespace {

// The text is compiled under the name h.ipf, so each message starts with that name and a line
// number counted from 1.
struct BadSource {
  const char* name;
  const char* text;
  const char* message;
};

const BadSource bad_sources[] = {
    {"text before a heading", ":userdoc.\n\nHello\n", "h.ipf:3: text before the first heading"},
    {"no panel", ":userdoc.\n:euserdoc.\n", "h.ipf:2: the help source has no panel (:h1.)"},
    {"unknown tag", ":h1 res=1.A\n:table.\n", "h.ipf:2: unknown tag :table."},
    {"tag not closed", ":h1 res=1.A\n:hp2\n", "h.ipf:2: tag :hp2 is not closed with '.'"},
    {"bad panel number", ":h1 res=70000.A\n", "h.ipf:1: res=70000 is not a panel number from 1 to 65535"},
    {"panel number twice", ":h1 res=5.A\n:h1 res=5.B\n", "h.ipf:2: panel 5 is defined twice (first at line 1)"},
    {"panel name twice", ":h1 name=Opt.A\n:h2 name=OPT.B\n", "h.ipf:2: panel OPT is defined twice (first at line 1)"},
    {"link to nothing", ":h1 res=1.A\nsee\n:link reftype=hd res=2.two:elink.\n",
     "h.ipf:3: link to panel 2, which does not exist"},
    {"link by name to nothing", ":h1 res=1.A\n:link reftype=hd refid=About.x:elink.\n",
     "h.ipf:2: link to panel About, which does not exist"},
    {"link not closed", ":h1 res=1.A\n:link reftype=hd res=1.x\n:h1 res=2.B\n", "h.ipf:2: :link. is not closed"},
    {"link of another kind", ":h1 res=1.A\n:link reftype=fn res=1.x:elink.\n",
     "h.ipf:2: only links to panels (reftype=hd) are supported"},
    {"highlight not closed", ":h1 res=1.A\n:hp2.bold\n", "h.ipf:2: :hp2. is not closed"},
    {"highlight closed wrongly", ":h1 res=1.A\n:hp2.bold:ehp1.\n", "h.ipf:2: :ehp1. without :hp1."},
    {"list item outside a list", ":h1 res=1.A\n:li.x\n", "h.ipf:2: :li. outside a list"},
    {"list not closed", ":h1 res=1.A\n:ul.\n:li.x\n", "h.ipf:2: :ul. is not closed"},
    {"list closed wrongly", ":h1 res=1.A\n:ul.\n:eol.\n", "h.ipf:3: :eol. without :ol."},
    {"example not closed", ":h1 res=1.A\n:xmp.\nx\n", "h.ipf:4: :xmp. is not closed"},
    {"unknown symbol", ":h1 res=1.A\nfish &chips.\n", "h.ipf:2: unknown symbol &chips."},
};

TEST(HelpErrors, BadSourcesReportLineAndReason) {
  for (const BadSource& bad : bad_sources) {
    SCOPED_TRACE(bad.name);
    auto out = compile_help_source("h.ipf", bad.text);
    // A success has no error to read, so the test stops here before asking for one.
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error(), bad.message);
  }
}

// Lists the library could not number or indent right.
TEST(HelpErrors, ListsPastTheFormatsLimitsAreRefused) {
  std::string deep = ":h1 res=1.A\n";
  for (int i = 0; i < 256; ++i) deep += ":ul.\n";
  auto out = compile_help_source("h.ipf", deep);
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error(), "h.ipf:257: lists nest at most 255 deep");

  std::string items = ":h1 res=1.A\n:ol.\n";
  for (int i = 0; i < 65536; ++i) items += ":li.x\n";
  out = compile_help_source("h.ipf", items + ":eol.\n");
  ASSERT_FALSE(out.ok());
  EXPECT_EQ(out.error(), "h.ipf:65538: a list holds at most 65535 items");
}

TEST(HelpErrors, DamagedLibrariesAreRefused) {
  // The undamaged library must load first; otherwise the refusals below would prove nothing about
  // the damage.
  auto bytes = compile_help_source("h.ipf", ":h1 res=1 name=A.Title\n:p.Some :hp1.text:ehp1.\n");
  ASSERT_TRUE(bytes.ok()) << bytes.error();
  ASSERT_TRUE(HelpLibrary::from_bytes(*bytes).ok());
  // Tries each shorter prefix, from no bytes at all to one byte missing, so a cut at any position
  // must be noticed.
  for (size_t length = 0; length < bytes->size(); ++length)
    EXPECT_FALSE(HelpLibrary::from_bytes(std::span(*bytes).first(length)).ok()) << length;
  // Changes one byte in a full-length copy, so the refusal comes from the start of the data and
  // not from its length.
  std::vector<uint8_t> other = *bytes;
  other[0] = 'X';
  EXPECT_EQ(HelpLibrary::from_bytes(other).error(), "not a help library");
  EXPECT_EQ(HelpLibrary::open("/nonexistent/QUENVALE.HLP").error(), "cannot open /nonexistent/QUENVALE.HLP");
}

}  // namespace
}  // namespace os2::help::test
