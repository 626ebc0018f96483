/*
 * Turns a tree of parsed page objects into text, one line per object. PrintObjectsListing loads a
 * page, drives the content parser until it no longer asks to be continued, prints the object count
 * and then the text from ListPageObjects. ListObjects and ListObject call each other to go down
 * into forms, with depth growing by one per level. The Append helpers add to one string passed by
 * reference, so the object lines reach the output together.
 */
#include "tools/pdfprobe/objects_listing.h"

#include <cstdarg>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/container/ptr_list.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/parser/document.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_parser.h"
#include "engine/page/form_object.h"
#include "engine/page/image_loader.h"
#include "engine/page/image_object.h"
#include "engine/page/inline_image_group.h"
#include "engine/page/page.h"
#include "engine/page/font.h"
#include "engine/page/page_object.h"
#include "engine/page/path_object.h"
#include "engine/page/shading_object.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/text_object.h"

namespace {

// Adds one formatted piece of at most 255 characters; vsnprintf cuts off the rest and still ends
// the text with a null. Output of unbounded length, such as text codes or placements, must
// therefore be added in many small calls.
void Append(std::string& out, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  out += text;
}

// Like the matrix and colour helpers, starts with its own space and leaves none at the end, so the
// pieces can be chained freely.
void AppendBox(std::string& out, const vz::FloatRect& box) {
  Append(out, " %.2f %.2f %.2f %.2f", static_cast<double>(box.left),
         static_cast<double>(box.bottom), static_cast<double>(box.right),
         static_cast<double>(box.top));
}

// %g drops trailing zeros, so an identity matrix prints as [1 0 0 1 0 0].
void AppendMatrix(std::string& out, const vz::Matrix& m) {
  Append(out, " [%g %g %g %g %g %g]", static_cast<double>(m.a), static_cast<double>(m.b),
         static_cast<double>(m.c), static_cast<double>(m.d), static_cast<double>(m.e),
         static_cast<double>(m.f));
}

// Red is in the lowest byte, so the packed value 0x0000FF prints as ff0000. A negative value means
// that there is no colour.
void AppendColor(std::string& out, const char* label, int32_t packed) {
  if (packed < 0) {
    Append(out, " %s none", label);
    return;
  }
  Append(out, " %s %02x%02x%02x", label, packed & 0xFF, (packed >> 8) & 0xFF,
         (packed >> 16) & 0xFF);
}

const char* FormatName(vz::BitmapFormat format) {
  switch (format) {
    case vz::BitmapFormat::OneBpp: return "1bpp";
    case vz::BitmapFormat::EightBpp: return "8bpp";
    case vz::BitmapFormat::Rgb: return "rgb";
    case vz::BitmapFormat::Rgb32: return "rgb32";
    case vz::BitmapFormat::Mask1: return "mask1";
    case vz::BitmapFormat::Mask8: return "mask8";
    case vz::BitmapFormat::Argb: return "argb";
    default: return "invalid";
  }
}

// The format of the rows the image gives when drawn (with its masks).
const char* LoadedFormat(const vz::ImageDescriptor* image) {
  // The loader is made just to learn its format and is owned here. The name points to a string
  // literal, so it stays valid after the Delete.
  vz::ImageLoader* loader = image ? image->CreateLoader(true) : nullptr;
  if (!loader) return "none";
  const char* name = FormatName(loader->GetFormat());
  vz::Delete(loader);
  return name;
}

const char* KindName(vz::PageObjectKind kind) {
  switch (kind) {
    case vz::PageObjectKind::Text: return "text";
    case vz::PageObjectKind::Path: return "path";
    case vz::PageObjectKind::Image: return "image";
    case vz::PageObjectKind::Shading: return "shading";
    case vz::PageObjectKind::Form: return "form";
    case vz::PageObjectKind::InlineImageGroup: return "inline";
  }
  // Reached only by a value outside the enumerators handled above. With no default in the switch,
  // compilers that check enum switches can point out a kind added later.
  return "?";
}

void ListObjects(const vz::ContentHolder& holder, int32_t depth, std::string& out);

void ListObject(const vz::PageObject& object, int32_t depth, std::string& out) {
  Append(out, "%d %s box", depth, KindName(object.GetKind()));
  AppendBox(out, object.GetBBox());
  const vz::ColorState* colors = object.colorState.Get();
  AppendColor(out, "fill", colors ? colors->fillRGB : -1);
  AppendColor(out, "stroke", colors ? colors->strokeRGB : -1);
  // Without a general state the PDF initial values are printed: alpha 1.00 for both and blend
  // Normal.
  const vz::GeneralState* general = object.generalState.Get();
  Append(out, " alpha %.2f %.2f blend %s", general ? static_cast<double>(general->fillAlpha) : 1.0,
         general ? static_cast<double>(general->strokeAlpha) : 1.0,
         general ? general->GetBlendModeName() : "Normal");
  // The four box numbers follow the counts only when there is a clip state, so later fields have
  // no fixed column.
  const vz::ClipPathState* clip = object.clipPath.Get();
  if (clip) {
    Append(out, " clip %d %d", clip->GetPathCount(), clip->GetTextCount());
    AppendBox(out, object.clipPath.GetClipBox());
  } else {
    Append(out, " clip 0 0");
  }
  // Remembered for after the switch: listing the children inside the form case would put their
  // lines in the middle of this one.
  const vz::FormObject* form = nullptr;
  switch (object.GetKind()) {
    case vz::PageObjectKind::Path: {
      const auto& path = static_cast<const vz::PathObject&>(object);
      Append(out, " mode %d stroke %d points %d", path.fillMode, path.stroke ? 1 : 0,
             path.path.IsNull() ? 0 : path.path->GetPointCount());
      break;
    }
    case vz::PageObjectKind::Image: {
      const auto& imageObject = static_cast<const vz::ImageObject&>(object);
      const vz::ImageDescriptor* image = imageObject.GetDescriptor();
      // The size comes from the descriptor, while the format needs a loader created on the spot,
      // so an image can show its size and still have format none.
      Append(out, " size %d %d format %s mask %d obj %u matrix", image ? image->GetWidth() : 0,
             image ? image->GetHeight() : 0, LoadedFormat(image), image && image->IsMask() ? 1 : 0,
             image && image->GetStream() ? image->GetStream()->GetObjNum() : 0u);
      AppendMatrix(out, imageObject.matrix);
      break;
    }
    case vz::PageObjectKind::InlineImageGroup: {
      const auto& group = static_cast<const vz::InlineImageGroup&>(object);
      const vz::Bitmap* bitmap = group.GetBitmap();
      // A group without a bitmap still lists its placements.
      if (bitmap) {
        Append(out, " size %d %d format %s", bitmap->GetWidth(), bitmap->GetHeight(),
               FormatName(bitmap->GetFormat()));
      } else {
        Append(out, " size 0 0 format none");
      }
      Append(out, " placements %d", group.CountPlacements());
      for (int32_t i = 0; i < group.CountPlacements(); ++i) AppendMatrix(out, group.GetPlacement(i));
      break;
    }
    case vz::PageObjectKind::Form: {
      form = static_cast<const vz::FormObject*>(&object);
      Append(out, " objects %d matrix", form->GetForm() ? form->GetForm()->CountObjects() : 0);
      AppendMatrix(out, form->formMatrix);
      out += " formbox";
      AppendBox(out, form->formBox);
      break;
    }
    case vz::PageObjectKind::Shading: {
      const vz::ShadingPattern* shading = static_cast<const vz::ShadingObject&>(object).shading;
      // PDF shading types start at 1, so 0 can only mean that the object has no pattern.
      Append(out, " type %d", shading ? shading->GetShadingType() : 0);
      break;
    }
    case vz::PageObjectKind::Text: {
      const auto& text = static_cast<const vz::TextObject&>(object);
      const vz::TextState* state = text.textState.Get();
      // A missing text state or font leaves font 0, and a missing state also size 0.00; the origin
      // and codes are printed all the same.
      const vz::Font* font = state ? state->GetFont() : nullptr;
      const vz::PdfDictionary* fontDict = font ? font->GetFontDict() : nullptr;
      Append(out, " font %u size %.2f origin %.2f %.2f codes", fontDict ? fontDict->GetObjNum() : 0u,
             state ? static_cast<double>(state->fontSize) : 0.0,
             static_cast<double>(text.originX), static_cast<double>(text.originY));
      for (int32_t i = 0; i < text.GetCount(); ++i) Append(out, " %d", text.GetCode(i));
      break;
    }
    default:
      break;
  }
  out += '\n';
  // A form at depth 0 is followed by its objects at depth 1, and a form among those by its own at
  // depth 2, before the next object at depth 0.
  if (form && form->GetForm()) ListObjects(*form->GetForm(), depth + 1, out);
}

void ListObjects(const vz::ContentHolder& holder, int32_t depth, std::string& out) {
  vz::Position position = holder.GetObjectList().GetHeadPosition();
  while (position) {
    // GetNext returns the current entry and moves position forward, and the loop ends when
    // position becomes null. The cast relies on the list holding nothing but page objects.
    const auto* object = static_cast<const vz::PageObject*>(holder.GetObjectList().GetNext(position));
    ListObject(*object, depth, out);
  }
}

class EveryBlock : public vz::PauseHandler {
 public:
  // Says yes each time it is asked. It keeps no state, so one instance serves the whole parse.
  int32_t NeedToPauseNow() override { return 1; }
};

}  // namespace

// Takes any content holder, and its direct objects get depth 0 even if the holder is itself a
// form.
std::string ListPageObjects(const vz::ContentHolder& holder) {
  std::string out;
  ListObjects(holder, 0, out);
  return out;
}

bool PrintObjectsListing(vz::Document* document, int32_t index, ObjectsParseMode mode,
                         std::FILE* out) {
  // The index is checked before GetPageDict is called with it.
  if (!document || index < 0 || index >= document->CountPages()) return false;
  vz::Page page;
  page.Load(document, document->GetPageDict(index), false);
  vz::ContentParser parser;
  EveryBlock everyBlock;
  // A null handler means that the parser is never asked to pause. The same handler goes to Start
  // and to each Continue, so everyBlock has to outlive the loop.
  vz::PauseHandler* pause = mode == ObjectsParseMode::PauseEveryBlock ? &everyBlock : nullptr;
  // Any status other than ToBeContinued ends the loop. The objects gathered by then are listed
  // whatever that status is, so a true result says that the page exists, not that its content
  // parsed without errors.
  vz::ProgressiveStatus status = parser.Start(&page, pause, nullptr);
  while (status == vz::ProgressiveStatus::ToBeContinued) status = parser.Continue(pause);
  std::fprintf(out, "objects %d\n", page.CountObjects());
  const std::string listing = ListPageObjects(page);
  std::fputs(listing.c_str(), out);
  return true;
}
