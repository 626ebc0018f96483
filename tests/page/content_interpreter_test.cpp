// The content interpreter's operators as the page objects they make.

#include <gtest/gtest.h>

#include <string>

#include "engine/page/content_interpreter.h"
#include "tests/page/content_test_support.h"

namespace vz_test {
namespace {

using vz::ContentInterpreter;

TEST(ContentOperatorTable, HoldsEveryOperatorSortedByKey) {
  ASSERT_EQ(ContentInterpreter::CountOperators(), 73);
  for (int32_t i = 1; i < ContentInterpreter::CountOperators(); ++i) {
    EXPECT_LT(ContentInterpreter::GetOperatorKey(i - 1), ContentInterpreter::GetOperatorKey(i))
        << "entry " << i;
  }
  EXPECT_EQ(ContentInterpreter::OperatorKey("scn"), 0x73636E00u);
}

class ContentPageTest : public PageModuleTest {};

TEST_F(ContentPageTest, PathsBecomeObjectsWhenPainted) {
  struct Case {
    const char* content;
    const char* listing;
  } cases[] = {
      // Two subpaths are one object; a repeated move-to keeps only the last.
      {"10 10 m 20 10 l 30 30 m 40 30 l S",
       "0 path box 9.50 9.50 40.50 30.50 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 0 stroke 1 points 4\n"},
      {"0 0 m 10 10 m 20 10 l 0 w S",
       "0 path box 9.50 9.50 20.50 10.50 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 0 stroke 1 points 2\n"},
      {"2 0 0 2 5 5 cm 0 0 10 10 re f",
       "0 path box 5.00 5.00 25.00 25.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 2 stroke 0 points 5\n"},
      // One point, or none, paints nothing.
      {"5 5 m S 5 5 m 6 6 m f", ""},
      {"1 0 0 rg /DeviceGray cs 0 0 1 1 re f",
       "0 path box 0.00 0.00 1.00 1.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend Normal "
       "clip 0 0 mode 2 stroke 0 points 5\n"},
  };
  for (const Case& c : cases) {
    ParsedPage parsed(ContentPdf({c.content}));
    EXPECT_EQ(parsed.status, vz::ProgressiveStatus::Done);
    EXPECT_EQ(parsed.Listing(), c.listing) << c.content;
  }
}

TEST_F(ContentPageTest, UnbalancedRestoreIsIgnored) {
  ParsedPage parsed(ContentPdf({"Q Q 1 0 0 rg q 0 1 0 rg Q Q Q 0 0 1 1 re f"}));
  EXPECT_NE(parsed.Listing().find("fill ff0000"), std::string::npos) << parsed.Listing();
}

TEST_F(ContentPageTest, SelfDrawingFormsEnd) {
  // Form 20 draws itself twice and form 21, which draws 20 again.
  const std::string form20 = StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 10 10] "
                                        "/Resources << /XObject << /X0 20 0 R /X1 21 0 R >> >>",
                                        "0 0 1 1 re f /X0 Do /X0 Do /X1 Do");
  const std::string form21 = StreamBody("/Subtype /Form /BBox [0 0 10 10] "
                                        "/Resources << /XObject << /X0 20 0 R >> >>",
                                        "/X0 Do");
  ParsedPage parsed(ContentPdf({"/X0 Do"}, "<< /XObject << /X0 20 0 R >> >>",
                               {{20, form20}, {21, form21}}));
  EXPECT_EQ(parsed.status, vz::ProgressiveStatus::Done);
  EXPECT_EQ(parsed.Listing(),
            "0 form box 0.00 0.00 1.00 1.00 fill 000000 stroke 000000 alpha 1.00 1.00 blend "
            "Normal clip 0 0 objects 2 formbox 0.00 0.00 10.00 10.00\n"
            "1 path box 0.00 0.00 1.00 1.00 fill none stroke none alpha 1.00 1.00 blend Normal "
            "clip 1 0 0.00 0.00 10.00 10.00 mode 2 stroke 0 points 5\n"
            "1 form box 0.00 0.00 0.00 0.00 fill none stroke none alpha 1.00 1.00 blend Normal "
            "clip 1 0 0.00 0.00 10.00 10.00 objects 0 formbox 0.00 0.00 10.00 10.00\n");
}

}  // namespace
}  // namespace vz_test
