/*
 * Decodes one image object through ImageLoader and writes its pixels as binary PNM, with any
 * coverage in a second file. WriteImageDump makes sure the codecs are in place before Load, then
 * turns each pixel into ARGB and splits it into samples and, for colour-keyed images, alpha. A
 * mask bitmap held by the loader supplies the coverage instead. The summary line still reads from
 * the loader, so the loader is deleted last.
 */
#include "tools/pdfprobe/image_dump.h"

#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/base/module_manager.h"
#include "engine/core/codec/fax_module.h"
#include "engine/core/codec/jpeg_module.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/image_loader.h"

namespace {

// Chooses between one and three samples per pixel. One component is not enough to be grey: an
// Indexed or Separation space also has one, yet it can stand for any colour, so the family is
// checked too.
bool IsGreyImage(const vz::ImageLoader& loader) {
  if (loader.IsImageMask()) return true;
  const vz::ColorSpace* space = loader.GetColorSpace();
  if (!space) return loader.GetBPP() == 8 && !loader.GetPalette();
  const int32_t family = space->GetFamily();
  return space->CountComponents() == 1 &&
         (family == vz::kColorSpaceDeviceGray || family == vz::kColorSpaceCalGray ||
          family == vz::kColorSpaceICCBased);
}

// Pixel x of a loader row as 0xAARRGGBB.
uint32_t RowArgb(const vz::ImageLoader& loader, const uint8_t* row, int x) {
  switch (loader.GetFormat()) {
    // The leftmost pixel is the highest bit of its byte: x = 10 reads row[1] shifted right by 5.
    case vz::BitmapFormat::Mask1:
      // Painted pixels black, as the stencil draws in ink on paper.
      return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF000000 : 0xFFFFFFFF;
    case vz::BitmapFormat::OneBpp:
    case vz::BitmapFormat::EightBpp: {
      const int index = loader.GetBPP() == 1 ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
      return loader.GetPaletteArgb(index);
    }
    // Rows store blue first: for x = 2, red, green and blue are bytes 8, 7 and 6.
    case vz::BitmapFormat::Rgb:
      return vz::ArgbMake(0xFF, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    // Four bytes per pixel, with the fourth passed on as alpha; the caller keeps it only for
    // colour-keyed images.
    default:
      return vz::ArgbMake(row[4 * x + 3], row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
}

// The header comes from width and height but the body from the vector, so samples must hold width
// * height bytes for P5 and three times that for P6.
bool WritePnm(const std::string& path, bool grey, int width, int height,
              const std::vector<uint8_t>& samples) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "%s\n%d %d\n255\n", grey ? "P5" : "P6", width, height);
  const bool ok = std::fwrite(samples.data(), 1, samples.size(), file) == samples.size();
  // fclose runs first, so the file is closed even after a short write. Its result counts because
  // buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

// "a.pnm" gives "a-mask.pnm" and "a.png" gives "a.png-mask.pnm". A bare ".pnm" has no name before
// the suffix and is treated as having none.
std::string MaskPath(const std::string& outPath) {
  const std::string suffix = ".pnm";
  if (outPath.size() > suffix.size() &&
      outPath.compare(outPath.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return outPath.substr(0, outPath.size() - suffix.size()) + "-mask.pnm";
  }
  return outPath + "-mask.pnm";
}

const char* MaskKind(const vz::ImageLoader& loader, const vz::PdfDictionary* dict) {
  if (loader.HasColorKey()) return "key";
  if (!loader.GetMask()) return "none";
  const vz::PdfObject* mask = dict->GetElementValue("Mask");
  return mask && mask->IsStream() ? "stencil" : "soft";
}

}  // namespace

bool WriteImageDump(vz::Document* document, uint32_t objNum, const char* outPath, std::FILE* out) {
  // The codec modules the viewer installs at start-up.
  vz::ModuleManager* modules = vz::GetModuleManager();
  if (modules && !modules->GetFaxModule()->IsAvailable()) vz::InstallFaxModule(modules);
  if (modules && !modules->GetJpegModule()->IsAvailable()) vz::InstallJpegModule(modules);

  vz::PdfObject* object = document ? document->GetIndirectObject(objNum) : nullptr;
  vz::PdfStream* stream = object ? object->AsStream() : nullptr;
  vz::ImageLoader* loader = stream ? vz::New<vz::ImageLoader>() : nullptr;
  // A null document, an unknown object, an object that is not a stream and a failed Load all end
  // in the same error line.
  if (!loader || !loader->Load(document, stream, true)) {
    vz::Delete(loader);
    std::fprintf(out, "image %u error\n", objNum);
    return false;
  }
  const int width = loader->GetWidth();
  const int height = loader->GetHeight();
  const bool grey = IsGreyImage(*loader);
  const bool keyed = loader->HasColorKey();
  // Widened before multiplying, as 50000 by 50000 pixels would overflow a 32-bit int.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> image(pixels * (grey ? 1 : 3));
  std::vector<uint8_t> alpha(keyed ? pixels : 0);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = loader->GetScanline(y);
    for (int x = 0; x < width; ++x) {
      const uint32_t argb = RowArgb(*loader, row, x);
      const size_t at = static_cast<size_t>(y) * width + x;
      if (grey) {
        // One colour byte stands for the grey value: a painted stencil pixel 0xFF000000 gives 0,
        // an unpainted one 255.
        image[at] = static_cast<uint8_t>(argb >> 8);
      } else {
        image[3 * at] = static_cast<uint8_t>(argb >> 16);
        image[3 * at + 1] = static_cast<uint8_t>(argb >> 8);
        image[3 * at + 2] = static_cast<uint8_t>(argb);
      }
      if (keyed) alpha[at] = static_cast<uint8_t>(argb >> 24);
    }
  }
  bool ok = WritePnm(outPath, grey, width, height, image);
  if (const vz::Bitmap* mask = loader->GetMask()) {
    // Replaces any alpha gathered from a colour key. The copy relies on the mask having one byte
    // per pixel and at least the image's width and height.
    alpha.resize(pixels);
    vz::Bitmap* coverage = const_cast<vz::Bitmap*>(mask);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = coverage->GetScanline(y);
      std::copy(row, row + width, alpha.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
  }
  // The call stands before "&& ok" so that the mask is written even when the image file failed.
  if (!alpha.empty()) ok = WritePnm(MaskPath(outPath), true, width, height, alpha) && ok;
  const vz::ColorSpace* space = loader->GetColorSpace();
  std::fprintf(out, "image %u %d %d %03x %d %d %d %s %d\n", objNum, width, height,
               static_cast<unsigned>(loader->GetFormat()), loader->GetBitsPerComponent(),
               loader->GetComponents(), space ? space->GetFamily() : 0,
               MaskKind(*loader, stream->GetDict()), loader->IsDefaultDecode() ? 1 : 0);
  vz::Delete(loader);
  return ok;
}
