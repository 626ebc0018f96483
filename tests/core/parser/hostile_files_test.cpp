// Damaged and hostile files found by fuzzing the opening path: each loads or
// fails cleanly, leaks nothing (the sanitizer build checks) and stays quick.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/page/page.h"
#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::PdfWriter;

TEST(HostileFilesTest, RebuildThroughCrossReferenceStreamKeepsNoStaleObjectStreams) {
  // The page tree sits in an object stream that does not decode, so the
  // catalogue is unusable and the file is rebuilt; without a trailer the
  // rebuild reads the cross-reference stream again. The object stream cached
  // during the first attempt must be freed, not forgotten.
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.ObjStm(5, {{2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>"}}, " /Filter /FlateDecode");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  const size_t xref = w.XRefStream(6, "/Root 1 0 R");
  w.StartXRef(xref);
  LoadedPdf pdf(w.Text());
  EXPECT_TRUE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.result, kLoadOk);
  EXPECT_EQ(pdf.Pages(), 0);
}

TEST(HostileFilesTest, BrokenObjectReferredToManyTimesIsParsedOnce) {
  // Thousands of kids refer to one object that never ends: its parse reads to
  // the end of the file, which must not happen once per reference.
  PdfWriter w;
  std::string kids = "3 0 R";
  for (int i = 0; i < 20000; ++i) kids += " 4 0 R";
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count 0 /Kids [" + kids + "] >>");
  w.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  const size_t broken = w.Size() + 20000;
  w.Raw("xref\n0 5\n0000000000 65535 f \n");
  for (int n = 1; n <= 4; ++n) {
    char line[32];
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", n == 4 ? broken : w.Offset(n));
    w.Raw(line);
  }
  const size_t xref = w.Text().rfind("xref");
  w.Raw("trailer\n<< /Size 5 /Root 1 0 R >>\n");
  w.Raw(std::string(broken - w.Size(), ' '));
  std::string names;
  for (int i = 0; i < 30000; ++i) names += "/k ";
  w.Raw("4 0 obj\n<< " + names + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");

  LoadedPdf pdf(w.Text());
  ASSERT_EQ(pdf.result, kLoadOk);
  EXPECT_FALSE(pdf.parser.IsRebuilt());
  EXPECT_EQ(pdf.Pages(), 1);
  EXPECT_NE(pdf.doc()->GetPageDict(0), nullptr);
  EXPECT_EQ(pdf.doc()->GetPageDict(1), nullptr);
  EXPECT_EQ(pdf.doc()->GetIndirectObject(4), nullptr);
}

}  // namespace
}  // namespace vz
