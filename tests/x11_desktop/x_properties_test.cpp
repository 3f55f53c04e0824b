// The property readers on Xvfb: a value longer than the reader's limit is
// refused whole, never handed over cut, whatever the byte it ends on.
#include "x11_fixture.h"
// After gtest: Xlib defines None and Bool as macros.
#include <X11/Xatom.h>

#include "desktop/x11/x_properties.h"

namespace {

using namespace os2::desktop::x11;

class XPropertiesTest : public x11_test::X11Test {};

TEST_F(XPropertiesTest, BytesPastTheLimitAreRefusedNotCut) {
  Display* d = display();
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  Atom property = XInternAtom(d, "_QV_TEST_BYTES", False);
  constexpr size_t kLimit = 1000;
  for (size_t size : {size_t{0}, kLimit - 1, kLimit, kLimit + 1, kLimit + 3, kLimit + 4, kLimit + 5, 3 * kLimit}) {
    SCOPED_TRACE(size);
    std::string value(size, 'a');
    XChangeProperty(d, w, property, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(value.data()),
                    static_cast<int>(value.size()));
    bool too_big = false;
    auto read = read_bytes(d, w, property, XA_STRING, kLimit, &too_big);
    EXPECT_EQ(too_big, size > kLimit);
    if (size <= kLimit) {
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(*read, value);
    } else {
      EXPECT_FALSE(read.has_value());
    }
  }
  // Cardinals: cut at the limit asked for, and said so.
  std::vector<long> values(50, 7);
  XChangeProperty(d, w, property, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(values.data()),
                  static_cast<int>(values.size()));
  bool cut = false;
  EXPECT_EQ(read_cardinals(d, w, property, XA_CARDINAL, 20, &cut)->size(), 20u);
  EXPECT_TRUE(cut);
  EXPECT_EQ(read_cardinals(d, w, property, XA_CARDINAL, 50, &cut)->size(), 50u);
  EXPECT_FALSE(cut);
  XDestroyWindow(d, w);
}

}  // namespace
