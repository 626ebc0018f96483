/*
 * Renders a soft mask's group into an off-screen bitmap the size of the box, then reduces each
 * pixel to one mask byte. An alpha mask keeps the coverage the group paints; any other kind is
 * drawn in RGB over a backdrop colour and reduced to luminosity. Either value then indexes a
 * 256-entry transfer table, built before drawing starts. A missing group or a failed allocation
 * gives null, while a bad backdrop or transfer function falls back to a default.
 */
#include "engine/render/soft_mask.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_parser.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/pdf_function.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"

namespace vz {

namespace {

constexpr int kMaxBackdropComponents = 8;

// The luminosity backdrop: opaque black unless "BC" is given in the
// group's colour space.
uint32_t LuminosityBackdrop(Document* document, const PdfDictionary* mask,
                            const PdfStream* group) {
  const PdfArray* bc = mask->GetArray("BC");
  const PdfDictionary* groupDict = group->GetDict() ? group->GetDict()->GetDict("Group") : nullptr;
  const PdfObject* csObject = groupDict ? groupDict->GetElementValue("CS") : nullptr;
  // The BC numbers mean nothing without a colour space to read them in, so both must be present.
  if (!bc || !csObject || !document->GetPageData()) return 0xFF000000u;
  const ColorSpace* space = document->GetPageData()->GetColorSpace(document, csObject);
  if (!space) return 0xFF000000u;
  float components[kMaxBackdropComponents] = {};
  // Numbers past the eighth are ignored; components that BC leaves out stay 0.
  const int32_t count = bc->GetCount() < kMaxBackdropComponents ? bc->GetCount()
                                                                 : kMaxBackdropComponents;
  for (int32_t i = 0; i < count; ++i) components[i] = bc->GetNumber(i);
  float r = 0, g = 0, b = 0;
  if (!space->GetRGB(components, r, g, b)) return 0xFF000000u;
  // The negated test also sends NaN to 0, before the cast to int. Fractions are cut off: 0.5 gives
  // 127.
  auto level = [](float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<int>(v * 255);
  };
  return ArgbMake(255, level(r), level(g), level(b));
}

// T[i] for every byte: the transfer function's first output, or i.
void BuildTransfer(const PdfObject* tr, uint8_t table[256]) {
  // Starting from the identity lets every early return, and each failed call below, leave a usable
  // entry.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  const PdfObject* direct = tr ? tr->GetDirect() : nullptr;
  if (!direct || !(direct->IsDictionary() || direct->IsStream())) return;
  OwnedNew<PdfFunction> function(PdfFunction::Load(direct));
  if (!function || function->CountInputs() != 1) return;
  float outputs[kMaxFunctionValues];
  for (int i = 0; i < 256; ++i) {
    float input = i / 255.0f;
    int32_t count = 0;
    if (!function->Call(&input, 1, outputs, count) || count < 1) continue;
    // Rounds to nearest, unlike the backdrop levels: an output of 0.5 becomes 128.
    const float value = std::round(outputs[0] * 255);
    table[i] = static_cast<uint8_t>(value <= 0 ? 0 : (value >= 255 ? 255 : value));
  }
}

}  // namespace

Bitmap* LoadSoftMask(Document* document, PdfDictionary* resources, PageRenderCache* pageCache,
                     const PdfObject* softMask, const IntRect& box, const Matrix& matrix) {
  const PdfObject* direct = softMask ? softMask->GetDirect() : nullptr;
  const PdfDictionary* dict = direct ? direct->AsDictionary() : nullptr;
  if (!dict || !document || box.IsEmpty() || box.Width() > INT32_MAX ||
      box.Height() > INT32_MAX) {
    return nullptr;
  }
  const int width = static_cast<int>(box.Width()), height = static_cast<int>(box.Height());
  const bool alpha = dict->GetString("S") == "Alpha";
  PdfStream* group = dict->GetStream("G");
  if (!group) return nullptr;

  uint8_t transfer[256];
  BuildTransfer(dict->GetElementValue("TR"), transfer);
  Matrix drawing = matrix;
  // Moves the box's corner to the bitmap's origin: with box.left at 100, device column 130 lands
  // in column 30.
  drawing.Translate(static_cast<float>(-box.left), static_cast<float>(-box.top));

  OwnedNew<FormContent> form(New<FormContent>(document, resources, group));
  if (!form) return nullptr;
  ParseFormContent(form.Get(), nullptr, nullptr);
  BitmapDevice device;
  if (!device.Create(width, height, alpha ? BitmapFormat::Mask8 : BitmapFormat::Rgb))
    return nullptr;
  Bitmap* rendered = device.GetBitmap();
  // Pixels the group never paints keep this value and still pass through the table, so a function
  // that maps 0 to 1 makes them 255 in an alpha mask.
  rendered->Clear(alpha ? 0 : LuminosityBackdrop(document, dict, group));
  {
    // Declared before the context, which is given its address, so that it is destroyed after it.
    RenderOptions options;
    options.colorMode = alpha ? kColorSchemeAllWhite : kColorSchemeNone;
    RenderContext context;
    context.Init(document, pageCache, resources, &options, 0);
    context.DrawLayer(&device, form.Get(), &drawing);
  }

  OwnedNew<Bitmap> mask(New<Bitmap>());
  if (!mask || !mask->Create(width, height, BitmapFormat::Mask8)) return nullptr;
  for (int y = 0; y < height; ++y) {
    const uint8_t* s = rendered->GetScanline(y);
    uint8_t* d = mask->GetScanline(y);
    if (alpha) {
      for (int x = 0; x < width; ++x) d[x] = transfer[s[x]];
    } else {
      // Bytes lie in the order blue, green, red. The weights add up to 100, so the index stays
      // within 0 to 255: white gives 255, pure red 7650 / 100 = 76.
      for (int x = 0; x < width; ++x, s += 3)
        d[x] = transfer[(59 * s[1] + 30 * s[2] + 11 * s[0]) / 100];
    }
  }
  return mask.Release();
}

}  // namespace vz
