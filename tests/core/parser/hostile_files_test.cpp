// Damaged and hostile files found by fuzzing the opening path: each loads or
// fails cleanly, leaks nothing (the sanitizer build checks) and stays quick.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vz
