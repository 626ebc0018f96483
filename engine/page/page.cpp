/*
 * Works out a page's geometry and resources from its dictionary and the ancestors it inherits
 * from. Load gathers the inherited values in one walk, settles the rotation and the page box, and
 * derives from them the displayed size and the matrix that moves the box to the origin.
 * GetDisplayMatrix then combines that matrix with a device rectangle, so it depends on Load having
 * run.
 */
#include "engine/page/page.h"

#include <cmath>

#include "engine/core/base/module_manager.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"

namespace vz {

Page::Page() = default;

// cacheModule_ is set only when a cache was made, and the cache goes back to that module before
// the private data is cleared.
Page::~Page() {
  if (renderCache_ && cacheModule_) cacheModule_->DestroyPageCache(renderCache_);
  renderCache_ = nullptr;
  privateData_.Clear();
}

// The nearest dictionary wins, because a value once found is skipped higher up. All values start
// as null, so keys found nowhere stay null, and the walk stops as soon as nothing is missing.
void GetInheritedAttrs(PdfDictionary* pageDict, const ByteStringView* keys, PdfObject** values,
                       int32_t count) {
  int32_t missing = count;
  for (int32_t i = 0; i < count; ++i) values[i] = nullptr;
  PdfDictionary* node = pageDict;
  // The depth limit also ends the walk when Parent links form a loop. The page itself is depth 0.
  for (int32_t depth = 0; node && missing > 0 && depth <= kMaxInheritanceDepth; ++depth) {
    for (int32_t i = 0; i < count; ++i) {
      if (values[i]) continue;
      values[i] = node->GetElementValue(keys[i]);
      if (values[i]) --missing;
    }
    if (missing > 0) node = node->GetDict("Parent");
  }
}

PdfObject* GetInheritedAttr(PdfDictionary* pageDict, ByteStringView key) {
  PdfObject* value = nullptr;
  GetInheritedAttrs(pageDict, &key, &value, 1);
  return value;
}

PdfObject* GetInheritedAttr(const Page* page, ByteStringView key) {
  return page ? GetInheritedAttr(page->GetContentDict(), key) : nullptr;
}

int32_t QuarterTurnsFromRotate(int32_t rotate) {
  int32_t turns = (rotate / 90) % 4;
  // The remainder keeps the sign of the dividend: -90 gives -1 and becomes 3, while 450 gives 5
  // and becomes 1.
  if (turns < 0) turns += 4;
  return turns;
}

namespace {

// A page box as given: four finite numbers of sane size enclosing some area,
// normalised. False for anything else.
bool ReadPageBox(const PdfObject* value, FloatRect& box) {
  const PdfArray* array = value ? value->AsArray() : nullptr;
  if (!array || array->GetCount() != 4) return false;
  for (int32_t i = 0; i < 4; ++i) {
    const PdfObject* element = array->GetElementValue(i);
    if (!element || !element->IsNumber()) return false;
    const float v = element->GetNumber();
    // NaN needs the finite test, since it would pass the comparison with the limit.
    if (!std::isfinite(v) || std::fabs(v) > kMaxPageCoordinate) return false;
  }
  box = array->GetRect();
  // The corners may be given in either order; sorting them first keeps a reversed box from
  // counting as empty.
  box.Normalize();
  return !box.IsEmpty();
}

}  // namespace

void Page::Load(Document* document, PdfDictionary* pageDict, bool withRenderData) {
  contentDict_ = pageDict;
  document_ = document;
  parseState_ = kPageNotParsed;
  if (withRenderData) {
    ModuleManager* modules = GetModuleManager();
    RenderModule* renderModule = modules ? modules->GetRenderModule() : nullptr;
    if (renderModule) {
      // The cache is made before the page's size and matrix are known, so at this point the page
      // still has its initial geometry.
      renderCache_ = renderModule->CreatePageCache(this);
      if (renderCache_) cacheModule_ = renderModule;
    }
  }
  privateData_.SetOwner(this);

  // The box, matrix and rotation keep their initial values here; only the size is set.
  if (!pageDict) {
    width_ = height_ = kMissingPageSize;
    pageResources_ = resources_ = nullptr;
    return;
  }

  // One walk up the page tree for the four: listing a large document does
  // this for every page.
  const ByteStringView keys[] = {"Resources", "Rotate", "MediaBox", "CropBox"};
  PdfObject* inherited[4];
  GetInheritedAttrs(pageDict, keys, inherited, 4);
  const PdfObject* resources = inherited[0];
  pageResources_ = resources_ = resources ? resources->GetDict() : nullptr;

  const PdfObject* rotate = inherited[1];
  quarterTurns_ = QuarterTurnsFromRotate(rotate ? rotate->GetInteger() : 0);

  // A media box that is missing or unusable is the default page, and a crop
  // box that is unusable or misses the media box is the media box: no page
  // is ever of zero size.
  FloatRect media{0, kDefaultPageWidth, 0, kDefaultPageHeight};
  FloatRect box;
  if (ReadPageBox(inherited[2], box)) media = box;
  pageBox_ = media;
  if (ReadPageBox(inherited[3], box)) {
    // A crop box reaching past the media box is clipped: 100 to 700 across a width of 0 to 612
    // becomes 100 to 612.
    box.Intersect(media);
    if (!box.IsEmpty()) pageBox_ = box;
  }

  const float l = pageBox_.left;
  const float b = pageBox_.bottom;
  const float r = pageBox_.right;
  const float t = pageBox_.top;
  // An odd number of quarter turns swaps the sides, so a 612 by 792 box is shown as 792 by 612.
  if (quarterTurns_ % 2 == 0) {
    width_ = r - l;
    height_ = t - b;
  } else {
    width_ = t - b;
    height_ = r - l;
  }
  // Each matrix turns the box clockwise and shifts it so that its lower left corner as displayed
  // is (0, 0). For one turn, (x, y) goes to (y - b, r - x): the box's lower right corner (r, b)
  // lands on the origin.
  switch (quarterTurns_) {
    case 0:
      pageMatrix_.Set(1, 0, 0, 1, -l, -b);
      break;
    case 1:
      pageMatrix_.Set(0, -1, 1, 0, -b, r);
      break;
    case 2:
      pageMatrix_.Set(-1, 0, 0, -1, r, t);
      break;
    default:
      pageMatrix_.Set(0, 1, -1, 0, t, -l);
      break;
  }

  LoadGroupFlags();
}

void Page::GetDisplayMatrix(Matrix& out, int32_t left, int32_t top, int32_t width, int32_t height,
                            int32_t rotate) const {
  const float x = static_cast<float>(left);
  const float y = static_cast<float>(top);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  int32_t r = rotate % 4;
  // Brings negative turns into 0 to 3, so -1 is handled as 3.
  if (r < 0) r += 4;
  // Where page points (0, 0), (W, 0) and (0, H) land on the device.
  float ox, oy, px, py, qx, qy;
  switch (r) {
    case 0:
      ox = x, oy = y + h, px = x + w, py = y + h, qx = x, qy = y;
      break;
    case 1:
      ox = x, oy = y, px = x, py = y + h, qx = x + w, qy = y;
      break;
    case 2:
      ox = x + w, oy = y, px = x, py = y, qx = x + w, qy = y + h;
      break;
    default:
      ox = x + w, oy = y + h, px = x + w, py = y, qx = x, qy = y + h;
      break;
  }
  // A zero-size page keeps its (empty) extent instead of producing infinities.
  const float pw = width_;
  const float ph = height_;
  Matrix display;
  // The first two pairs are the device steps for one page unit along x and y, and the last is the
  // origin. A 612 by 792 page in a 306 by 396 rectangle at (0, 0) without a turn gets 0.5, 0, 0,
  // -0.5, 0, 396; the minus flips y, as device y runs down.
  display.Set(pw != 0 ? (px - ox) / pw : 0.0f, pw != 0 ? (py - oy) / pw : 0.0f,
              ph != 0 ? (qx - ox) / ph : 0.0f, ph != 0 ? (qy - oy) / ph : 0.0f, ox, oy);
  out = pageMatrix_;
  // The page matrix applies first, because the display matrix expects points already upright and
  // measured from the origin.
  out.Concat(display);
}

}  // namespace vz
