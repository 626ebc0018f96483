#include "tools/support/page_image.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/parser/document.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"

namespace vz_tool {

int32_t PagePixels(float points, int32_t dpi) {
  // A hair under a whole pixel counts as that pixel (612 pt at 96 DPI is
  // 816 pixels, not 817).
  const double pixels = std::ceil(static_cast<double>(points) * dpi / 72 - 1e-6);
  if (!(pixels >= 1)) return 1;
  return pixels > 1 << 20 ? 1 << 20 : static_cast<int32_t>(pixels);
}

vz::Bitmap* RenderPage(vz::Document* document, int32_t pageIndex, int32_t dpi) {
  if (pageIndex < 0 || pageIndex >= document->CountPages()) return nullptr;
  vz::Page page;
  page.Load(document, document->GetPageDict(pageIndex), true);
  {
    vz::ContentParser parser;
    parser.Start(&page, nullptr, nullptr);
  }
  const int32_t width = PagePixels(page.GetPageWidth(), dpi);
  const int32_t height = PagePixels(page.GetPageHeight(), dpi);
  vz::OwnedNew<vz::Bitmap> bitmap(vz::New<vz::Bitmap>());
  if (!bitmap || !bitmap->Create(width, height, vz::BitmapFormat::Rgb32)) return nullptr;
  bitmap->Clear(0xFFFFFFFF);
  vz::BitmapDevice device;
  if (!device.Attach(bitmap.Get())) return nullptr;
  // At exactly dpi, from the top-left corner: the part of a pixel that the
  // page does not fill at the right and bottom stays white.
  const float scale = static_cast<float>(dpi) / 72;
  vz::Matrix matrix = page.GetPageMatrix();
  matrix.Concat(vz::Matrix{scale, 0, 0, -scale, 0, page.GetPageHeight() * scale});
  vz::RenderContext context;
  // Grey text: sub-pixel text is for the viewer's screen, not for images.
  vz::RenderOptions options;
  options.flags &= ~vz::kRenderLcdText;
  context.InitForPage(&page, &options, 1);
  if (!context.AppendLayer(&page, &matrix)) return nullptr;
  vz::ProgressiveRenderer renderer;
  renderer.Start(&context, &device, nullptr);
  return bitmap.Release();
}

}  // namespace vz_tool
