#ifndef VZ_TESTS_RENDER_CONTENT_RENDER_UTIL_H
#define VZ_TESTS_RENDER_CONTENT_RENDER_UTIL_H

// One-page documents written from content text, parsed by the content parser
// and drawn by the progressive renderer at one pixel per point.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/bitmap/bitmap.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "tests/core/bitmap/bitmap_test_util.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/page/page_test_support.h"

namespace vz {
namespace testing_util {

// A form XObject over data with the given extra entries (/Group, /Matrix).
inline std::string FormBody(const std::string& data, const std::string& extra = "",
                            const std::string& bbox = "[0 0 1000 1000]") {
  return vz_test::StreamBody("/Type /XObject /Subtype /Form /BBox " + bbox + " " + extra, data);
}

// A document of one size x size page whose content is the given text, with
// the resources dictionary's entries given, further objects numbered from 5
// and further entries of the catalogue.
class ContentPage {
 public:
  ContentPage(int size, const std::string& content, const std::string& resources = "",
              const std::vector<std::string>& objects = {},
              const std::string& catalogueEntries = "")
      : size_(size) {
    std::vector<std::pair<int, std::string>> all = {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalogueEntries + " >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(size) + " " +
                std::to_string(size) + "] /Contents 4 0 R /Resources << " + resources + " >> >>"},
        {4, vz_test::StreamBody("", content)}};
    for (size_t i = 0; i < objects.size(); ++i)
      all.push_back({static_cast<int>(5 + i), objects[i]});
    pdf_ = std::make_unique<testing_support::LoadedPdf>(testing_support::FileOf(all));
  }

  // The page drawn on white into an Rgb32 bitmap, y down (row 0 is the top).
  // With a pause handler the renderer is continued until it is done, and the
  // slices it took are counted.
  BitmapPtr Render(PauseHandler* pause = nullptr, int* slices = nullptr) {
    if (!pdf_->doc()) return nullptr;
    BitmapPtr bitmap = Make(size_, size_, BitmapFormat::Rgb32);
    if (!bitmap) return nullptr;
    bitmap->Clear(0xFFFFFFFF);
    Page page;
    page.Load(pdf_->doc(), pdf_->doc()->GetPageDict(0), true);
    ContentParser parser;
    parser.Start(&page, nullptr, nullptr);
    BitmapDevice device;
    if (!device.Attach(bitmap.get())) return nullptr;
    Matrix matrix;
    page.GetDisplayMatrix(matrix, 0, 0, size_, size_, 0);
    RenderContext context;
    context.InitForPage(&page, nullptr, 1);
    context.AppendLayer(&page, &matrix);
    ProgressiveRenderer renderer;
    renderer.Start(&context, &device, pause);
    int count = 1;
    // Far more slices than any test page needs: a renderer that stops
    // advancing fails the test instead of hanging it.
    for (; renderer.GetStatus() == ProgressiveStatus::ToBeContinued && count < 100000; ++count)
      renderer.Continue(pause);
    if (slices) *slices = count;
    EXPECT_EQ(ProgressiveStatus::Done, renderer.GetStatus());
    return bitmap;
  }

 private:
  int size_;
  std::unique_ptr<testing_support::LoadedPdf> pdf_;
};

// The pixel at (x, y) of a page image in PDF coordinates (y up, pixel
// centres at half units), as opaque ARGB.
inline uint32_t PagePixel(Bitmap* bitmap, int x, int y) {
  return Argb32(bitmap, x, bitmap->GetHeight() - 1 - y) | 0xFF000000u;
}

}  // namespace testing_util
}  // namespace vz

#endif
