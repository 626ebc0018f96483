// pdfprobe --resources: every kind of resource of a page with its object
// number and what it loads as, the resources of the forms and tiling cells it
// names, and resources that fail to load.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/pdf_fixture.h"
#include "tests/tools/probe_test_support.h"

namespace {


std::string ResourcesPdf() {
  vz_test::PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  w.Obj(2, "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] /Resources << /Font << /F1 10 0 R >> "
           ">> >>");
  // Page 0 inherits the font and names one resource of every other kind; its
  // form names the font again and a font of its own.
  w.Obj(3,
        "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 10 0 R /Bad 11 0 R >> "
        "/ColorSpace << /CS0 12 0 R /CS1 /DeviceCMYK /CS2 [/Indexed /DeviceRGB 0 <FF0000>] >> "
        "/XObject << /Im0 13 0 R /Mask 14 0 R /Fm0 15 0 R >> /Pattern << /P0 16 0 R /P1 17 0 R "
        "/P2 19 0 R >> /Shading << /Sh0 18 0 R /Sh1 20 0 R >> >> >>");
  w.Obj(4, "<< /Type /Page /Parent 2 0 R >>");
  w.Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  w.Obj(11, "42");
  w.Obj(12, "[/CalRGB << /WhitePoint [0.95 1 1.09] >>]");
  w.Obj(13, vz_test::StreamBody("/Subtype /Image /Width 3 /Height 2 /BitsPerComponent 8 /ColorSpace "
                   "/DeviceRGB",
                   std::string(18, '\x80')));
  w.Obj(14, vz_test::StreamBody("/Subtype /Image /Width 8 /Height 1 /ImageMask true", "\xF0"));
  w.Obj(15, vz_test::StreamBody("/Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F1 10 0 R /F#20x 21 "
                   "0 R >> >>",
                   ""));
  w.Obj(16, vz_test::StreamBody("/PatternType 1 /PaintType 2 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << "
                   "/ColorSpace << /C 12 0 R >> >>",
                   ""));
  w.Obj(17, "<< /PatternType 2 /Shading 18 0 R >>");
  w.Obj(18, "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [0 0 0 0 0 1] >>");
  w.Obj(19, "<< /PatternType 7 >>");
  w.Obj(20, "<< /ShadingType 2 >>");
  w.Obj(21, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial >>");
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size 22 /Root 1 0 R >>", xref);
  return w.Text();
}

TEST(ResourcesListingTest, EveryKindOfResource) {
  const std::string path = vz_test::WriteTempFile("resources.pdf", ResourcesPdf());
  int status = -1;
  const std::string out = vz_test::RunProbe(path, "", "--resources 1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "result 0\n"
            "pages 2\n"
            "font 10 F1 Type1\n"
            "font 11 Bad error\n"
            "colorspace 12 CS0 CalRGB\n"
            "colorspace 0 CS1 DeviceCMYK\n"
            "colorspace 0 CS2 Indexed\n"
            "image 13 Im0 3 2 8\n"
            "image 14 Mask 8 1 mask\n"
            "form 15 Fm0\n"
            "pattern 16 P0 tiling uncoloured\n"
            "pattern 17 P1 shading 3\n"
            "pattern 19 P2 error\n"
            "shading 18 Sh0 3 DeviceGray\n"
            "shading 20 Sh1 error\n"
            "font 10 Fm0/F1 Type1\n"
            "font 21 Fm0/F#20x TrueType\n"
            "colorspace 12 P0/C CalRGB\n");
  // Inherited resources only; a page that does not exist lists nothing.
  EXPECT_EQ(vz_test::RunProbe(path, "", "--resources 2", &status),
            "result 0\npages 2\nfont 10 F1 Type1\n");
  EXPECT_EQ(vz_test::RunProbe(path, "", "--resources 3", &status), "result 0\npages 2\n");
  std::remove(path.c_str());
}

}  // namespace
