#ifndef VZ_ENGINE_PAGE_PAGE_H
#define VZ_ENGINE_PAGE_PAGE_H

// One page of a document as the viewer shows it: the page box after
// inheritance, the size as displayed (turned by /Rotate), the page matrix that
// puts the page box upright at the origin, the parse state that content
// parsing advances, and the per-page render cache.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/private_data_list.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/content_holder.h"

namespace vz {

class PageRenderCache;
class PdfObject;
class RenderModule;

enum PageParseState : int32_t {
  kPageNotParsed = 0,
  kPageParsing = 1,
  kPageParsed = 2,
};

// The size of a page without a dictionary, and the box of a page without
// MediaBox and CropBox.
constexpr float kMissingPageSize = 100;
constexpr float kDefaultPageWidth = 612;
constexpr float kDefaultPageHeight = 792;
// A page box coordinate beyond this is damage (the box is then not used).
constexpr float kMaxPageCoordinate = 1e8f;

class Page : public ContentHolder {
 public:
  Page();
  ~Page();

  // Fills the page from its dictionary (null gives an empty 100 x 100 page).
  // Called once, right after construction. With render data, the render
  // module makes the page's render cache.
  void Load(Document* document, PdfDictionary* pageDict, bool withRenderData);

  // Width and height as displayed: swapped for an odd number of quarter turns.
  float GetPageWidth() const { return width_; }
  float GetPageHeight() const { return height_; }
  // The page box in default user space (left, right, bottom, top).
  const FloatRect& GetPageBox() const { return pageBox_; }
  // Maps the page box onto (0, 0)-(width, height), turned by /Rotate.
  const Matrix& GetPageMatrix() const { return pageMatrix_; }
  // The page's own quarter turns from /Rotate, 0 to 3.
  int32_t GetRotation() const { return quarterTurns_; }

  int32_t GetParseState() const { return parseState_; }
  void SetParseState(int32_t state) { parseState_ = state; }

  PageRenderCache* GetRenderCache() const { return renderCache_; }
  PrivateDataList& GetPrivateData() { return privateData_; }

  // The matrix from user space to the device rectangle (left, top, width,
  // height; y down) with rotate further quarter turns clockwise (taken modulo
  // 4). A page of zero width or height collapses to a line or point instead
  // of dividing by zero.
  void GetDisplayMatrix(Matrix& out, int32_t left, int32_t top, int32_t width, int32_t height,
                        int32_t rotate) const;

 private:
  PrivateDataList privateData_;
  int32_t parseState_ = kPageNotParsed;
  float width_ = 0;
  float height_ = 0;
  FloatRect pageBox_;
  Matrix pageMatrix_;
  int32_t quarterTurns_ = 0;
  PageRenderCache* renderCache_ = nullptr;
  // The module that made the cache, which destroys it again.
  RenderModule* cacheModule_ = nullptr;
};

// The value of key in the page dictionary (references resolved), else in its
// /Parent, that one's /Parent and so on; null when absent. A chain deeper
// than kMaxInheritanceDepth (a cycle, say) counts as absent.
constexpr int32_t kMaxInheritanceDepth = 64;
PdfObject* GetInheritedAttr(const Page* page, ByteStringView key);
PdfObject* GetInheritedAttr(PdfDictionary* pageDict, ByteStringView key);
// values[i] = GetInheritedAttr(pageDict, keys[i]) for count keys, in one walk
// up the parents.
void GetInheritedAttrs(PdfDictionary* pageDict, const ByteStringView* keys, PdfObject** values,
                       int32_t count);

// Quarter turns of a /Rotate value: truncated towards zero, modulo 4, 0 to 3.
int32_t QuarterTurnsFromRotate(int32_t rotate);

}  // namespace vz

#endif
