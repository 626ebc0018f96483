#include "engine/render/tiling_render.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/numbers.h"
#include "engine/page/content_holder.h"
#include "engine/page/path_object.h"
#include "engine/page/pause_handler.h"
#include "engine/page/tiling_pattern.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/composite.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "engine/render/render_status.h"
#include "engine/render/walk_nesting.h"

namespace vz {

namespace {

// At most this many tiles are drawn one by one at full resolution.
constexpr int64_t kMaxDirectTiles = 4;
// Nested pattern cells deeper than this render through a cell bitmap even
// when few tiles show, so that a chain of patterns costs one cell each.
constexpr int32_t kMaxDirectNesting = 3;
// Bounds on one fill: the tiles it visits, and the pixels they composite
// (a multiple of the area filled), so that tiny steps end in bounded time.
constexpr int64_t kMaxTiles = 1 << 20;
constexpr int64_t kMaxCompositeFactor = 64;
// The largest cell bitmap, in pixels.
constexpr int64_t kMaxCellPixels = 1 << 24;
// Between two questions to the pause handler the cell-bitmap method
// composites at least this many pixels, and at least as many as a slice
// spends making its cell and screen again, so that pausing no more than
// doubles the work of a fill. A tile costs its pixels and this much more.
constexpr int64_t kMinWorkPerPauseCheck = 1 << 16;
constexpr int64_t kWorkPerTile = 16;

struct TileRange {
  int64_t first = 0;
  int64_t last = -1;
  int64_t Count() const { return last < first ? 0 : last - first + 1; }
};

// The tiles of both ranges, or -1 when they are more than kMaxTiles.
int64_t CountTiles(const TileRange& is, const TileRange& js) {
  if (is.Count() > kMaxTiles || js.Count() > kMaxTiles) return -1;
  const int64_t tiles = is.Count() * js.Count();
  return tiles > kMaxTiles ? -1 : tiles;
}

int64_t FloorDiv(int64_t dividend, int64_t divisor) {
  int64_t quotient = dividend / divisor;
  if ((dividend % divisor != 0) && ((dividend < 0) != (divisor < 0))) --quotient;
  return quotient;
}

// floor and ceil of values that may be anything; false for NaN or values
// beyond the range a tile index may take.
bool SafeFloor(double value, int64_t& out) {
  if (!(value > -1e15 && value < 1e15)) return false;
  out = static_cast<int64_t>(std::floor(value));
  return true;
}
bool SafeCeil(double value, int64_t& out) {
  if (!(value > -1e15 && value < 1e15)) return false;
  out = static_cast<int64_t>(std::ceil(value));
  return true;
}

// Everything one tiling fill works with.
struct TilingSetup {
  const TilingPattern* pattern;
  Matrix m;  // pattern space to device pixels
  FloatRect cellBox;  // the BBox in device pixels
  int64_t w = 1;
  int64_t h = 1;
  bool exact = false;
  IntRect clip;
  TileRange is, js;
};

bool IsExactCell(const TilingPattern* pattern, const Matrix& m) {
  const FloatRect& box = pattern->GetBBox();
  return box.left == 0 && box.bottom == 0 && box.right == pattern->GetXStep() &&
         box.top == pattern->GetYStep() && (m.IsScaled() || m.Is90Rotated());
}

// The tiles whose cells may meet the clip box, found in pattern space.
bool PatternSpaceRanges(TilingSetup& setup) {
  Matrix inverse;
  if (!inverse.SetInverse(setup.m)) return false;
  FloatRect area = FloatRect::FromIntRect(setup.clip);
  area.Transform(inverse);
  const FloatRect& box = setup.pattern->GetBBox();
  const double xStep = setup.pattern->GetXStep(), yStep = setup.pattern->GetYStep();
  return SafeFloor((area.left - box.left) / xStep, setup.is.first) &&
         SafeCeil((area.right - box.right) / xStep, setup.is.last) &&
         SafeFloor((area.bottom - box.bottom) / yStep, setup.js.first) &&
         SafeCeil((area.top - box.top) / yStep, setup.js.last);
}

// The exact case in device pixels: tiles sit at whole multiples of the cell
// size from the rounded origin.
void ExactRanges(TilingSetup& setup) {
  const int64_t x0 = RoundNearest(setup.m.e), y0 = RoundNearest(setup.m.f);
  setup.is.first = FloorDiv(static_cast<int64_t>(setup.clip.left) - x0, setup.w);
  setup.is.last = FloorDiv(static_cast<int64_t>(setup.clip.right) - x0 - 1, setup.w);
  setup.js.first = FloorDiv(static_cast<int64_t>(setup.clip.top) - y0, setup.h);
  setup.js.last = FloorDiv(static_cast<int64_t>(setup.clip.bottom) - y0 - 1, setup.h);
}

// The tiles of a fill in order, i outer and j inner, from the one an earlier
// slice stopped before. After a drawn tile the walk asks the render's pause
// handler, once per stretch of work; on a yes it records where it stopped
// and ends, and the object is drawn again from there in the next slice.
class TileWalk {
 public:
  TileWalk(RenderStatus* status, const TilingSetup& setup, int64_t tiles, int64_t workPerCheck)
      : status_(status),
        pause_(status->GetPauseHandler()),
        setup_(setup),
        tiles_(tiles),
        next_(status->GetProgress().tilesDone),
        workPerCheck_(workPerCheck) {}

  // The next tile; false when every tile is drawn or a pause stopped the walk.
  bool Next(int64_t& i, int64_t& j) {
    if (paused_ || next_ >= tiles_) return false;
    const int64_t column = setup_.js.Count();
    i = setup_.is.first + next_ / column;
    j = setup_.js.first + next_ % column;
    ++next_;
    return true;
  }
  // After the tile from Next was drawn at the cost of work.
  void Drawn(int64_t work) {
    if (!pause_ || next_ >= tiles_) return;
    work_ += work;
    if (work_ < workPerCheck_) return;
    work_ = 0;
    if (!pause_->NeedToPauseNow()) return;
    ObjectProgress& progress = status_->GetProgress();
    progress.tilesDone = next_;
    progress.paused = true;
    paused_ = true;
  }

 private:
  RenderStatus* status_;
  PauseHandler* pause_;
  const TilingSetup& setup_;
  int64_t tiles_;
  int64_t next_;
  int64_t workPerCheck_;
  int64_t work_ = 0;
  bool paused_ = false;
};

// The cell's content is parsed with its pattern matrix applied; the patterns
// it uses in turn sit in its pattern space.
Matrix CellPatternBase(const TilingPattern* pattern, const Matrix& contentMatrix) {
  Matrix base = pattern->GetPatternMatrix();
  base.Concat(contentMatrix);
  return base;
}

void DrawTilesDirectly(RenderStatus* status, const TilingSetup& setup, int64_t tiles,
                       const PathObject* object, bool stroke) {
  const TilingPattern* pattern = setup.pattern;
  GraphicStates* states = nullptr;
  if (!pattern->IsColored()) {
    states = status->MakePatternStates(*object, stroke);
    if (!states) return;
  }
  RenderDevice* device = status->GetDevice();
  // Each tile is a walk of the cell's content: the handler is asked after each.
  TileWalk walk(status, setup, tiles, 1);
  int64_t i, j;
  while (walk.Next(i, j)) {
    float px = 0, py = 0;
    setup.m.Transform(static_cast<float>(i * pattern->GetXStep()),
                      static_cast<float>(j * pattern->GetYStep()), px, py);
    Matrix tile = status->GetPatternBaseMatrix();
    tile.e += px - setup.m.e;
    tile.f += py - setup.m.f;
    device->SaveState();
    {
      RenderStatus cell(status->GetContext(), device, &tile, nullptr, states);
      cell.SetPatternBaseMatrix(CellPatternBase(pattern, tile));
      RenderObjectList(&cell, pattern->GetForm());
    }
    device->RestoreState();
    walk.Drawn(1);
  }
  Delete(states);
}

void PutCell(Bitmap* screen, Bitmap* cell, bool colored, uint32_t color, int64_t x, int64_t y,
             const TilingSetup& setup) {
  const int64_t width = screen->GetWidth(), height = screen->GetHeight();
  if (x >= width || y >= height || x + setup.w <= 0 || y + setup.h <= 0) return;
  if (setup.w == 1 && setup.h == 1) {
    uint32_t* row = reinterpret_cast<uint32_t*>(screen->GetScanline(static_cast<int>(y)));
    if (colored) {
      row[x] = reinterpret_cast<const uint32_t*>(cell->GetScanline(0))[0];
    } else {
      const uint32_t alpha = cell->GetScanline(0)[0];
      row[x] = (alpha << 24) | (color & 0xFFFFFF);
    }
    return;
  }
  if (colored) {
    CompositeBitmap(screen, static_cast<int>(x), static_cast<int>(y), static_cast<int>(setup.w),
                    static_cast<int>(setup.h), cell, 0, 0, kBlendNormal, nullptr);
  } else {
    CompositeMask(screen, static_cast<int>(x), static_cast<int>(y), static_cast<int>(setup.w),
                  static_cast<int>(setup.h), cell, color, 0, 0, kBlendNormal, nullptr);
  }
}

void DrawTilesThroughCell(RenderStatus* status, const TilingSetup& setup, int64_t tiles,
                          const PathObject* object, bool stroke) {
  const TilingPattern* pattern = setup.pattern;
  RenderContext* context = status->GetContext();
  Bitmap* cell = RenderPatternCell(context->GetDocument(), context->GetPageCache(), pattern,
                                   status->GetPatternBaseMatrix(), static_cast<int>(setup.w),
                                   static_cast<int>(setup.h));
  if (!cell) return;
  const uint32_t color = pattern->IsColored()
                             ? 0
                             : (stroke ? status->GetStrokeArgb(object) : status->GetFillArgb(object));
  Bitmap* screen = New<Bitmap>();
  if (screen && screen->Create(static_cast<int>(setup.clip.Width()),
                               static_cast<int>(setup.clip.Height()), BitmapFormat::Argb)) {
    screen->Clear(0);
    const int64_t x0 = RoundNearest(setup.m.e), y0 = RoundNearest(setup.m.f);
    const int64_t setupWork = setup.clip.Width() * setup.clip.Height() + setup.w * setup.h;
    TileWalk walk(status, setup, tiles,
                  setupWork > kMinWorkPerPauseCheck ? setupWork : kMinWorkPerPauseCheck);
    int64_t i, j;
    while (walk.Next(i, j)) {
      int64_t x, y;
      if (setup.exact) {
        x = x0 - setup.clip.left + i * setup.w;
        y = y0 - setup.clip.top + j * setup.h;
      } else {
        float px = 0, py = 0;
        setup.m.Transform(static_cast<float>(i * pattern->GetXStep()),
                          static_cast<float>(j * pattern->GetYStep()), px, py);
        x = RoundNearest(px + setup.cellBox.left - setup.m.e) - static_cast<int64_t>(setup.clip.left);
        y = RoundNearest(py + setup.cellBox.bottom - setup.m.f) - static_cast<int64_t>(setup.clip.top);
      }
      PutCell(screen, cell, pattern->IsColored(), color, x, y, setup);
      walk.Drawn(setup.w * setup.h + kWorkPerTile);
    }
    // After a pause the tiles so far go on the device; the rest follow in
    // the next slice.
    status->GetDevice()->SetDIBits(screen, setup.clip.left, setup.clip.top, kBlendNormal);
  }
  Delete(screen);
  Delete(cell);
}

}  // namespace

Bitmap* RenderPatternCell(Document* document, PageRenderCache* pageCache,
                          const TilingPattern* pattern, const Matrix& statusMatrix, int width,
                          int height) {
  if (!pattern->GetForm()) return nullptr;
  Bitmap* bitmap = New<Bitmap>();
  if (!bitmap) return nullptr;
  const BitmapFormat format = pattern->IsColored() ? BitmapFormat::Argb : BitmapFormat::Mask8;
  BitmapDevice device;
  if (!bitmap->Create(width, height, format) || !device.Attach(bitmap)) {
    Delete(bitmap);
    return nullptr;
  }
  bitmap->Clear(0);
  FloatRect box = pattern->GetBBox();
  box.Transform(pattern->GetPatternMatrix());
  box.Transform(statusMatrix);
  Matrix toCell;
  toCell.MatchRect(FloatRect{0, static_cast<float>(width), 0, static_cast<float>(height)}, box);
  Matrix cellMatrix = statusMatrix;
  cellMatrix.Concat(toCell);
  RenderOptions options;
  // An uncoloured cell is a stencil: everything it paints counts as coverage.
  if (!pattern->IsColored()) options.colorMode = kColorSchemeAllWhite;
  RenderContext context;
  context.Init(document, pageCache, nullptr, &options, 0);
  device.SaveState();
  {
    RenderStatus status(&context, &device, &cellMatrix, nullptr, nullptr);
    status.SetPatternBaseMatrix(CellPatternBase(pattern, cellMatrix));
    RenderObjectList(&status, pattern->GetForm());
  }
  device.RestoreState();
  return bitmap;
}

void DrawTilingPattern(RenderStatus* status, TilingPattern* pattern, const PathObject* object,
                       bool stroke) {
  if (!pattern->Load() || !pattern->GetForm()) return;
  if (!(pattern->GetXStep() > 0) || !(pattern->GetYStep() > 0)) return;
  RenderDevice* device = status->GetDevice();
  device->SaveState();
  TilingSetup setup;
  setup.pattern = pattern;
  setup.m = pattern->GetPatternMatrix();
  setup.m.Concat(status->GetPatternBaseMatrix());
  setup.clip = device->GetClipBox();
  if (!status->ClipToPathObject(object, stroke) ||
      (setup.clip = device->GetClipBox()).IsEmpty()) {
    device->RestoreState();
    return;
  }
  setup.cellBox = pattern->GetBBox();
  setup.cellBox.Transform(setup.m);
  const float cellWidth = setup.cellBox.Width(), cellHeight = setup.cellBox.Height();
  if (!(cellWidth < 1e7f) || !(cellHeight < 1e7f) || !PatternSpaceRanges(setup)) {
    device->RestoreState();
    return;
  }
  setup.w = RoundNearest(cellWidth);
  setup.h = RoundNearest(cellHeight);
  if (setup.w < 1) setup.w = 1;
  if (setup.h < 1) setup.h = 1;
  // Whole-pixel steps from a rounded origin drift from the true positions
  // unless the cell is a whole number of pixels wide and high.
  setup.exact = IsExactCell(pattern, setup.m) && std::fabs(cellWidth - setup.w) < 0.01f &&
                std::fabs(cellHeight - setup.h) < 0.01f;
  const int64_t directTiles = CountTiles(setup.is, setup.js);
  if (directTiles >= 0 && directTiles <= kMaxDirectTiles && WalkNesting::GetDepth() <= kMaxDirectNesting) {
    DrawTilesDirectly(status, setup, directTiles, object, stroke);
    device->RestoreState();
    return;
  }
  if (setup.exact) ExactRanges(setup);
  const int64_t tiles = CountTiles(setup.is, setup.js);
  const int64_t area = setup.clip.Width() * setup.clip.Height();
  const bool bounded = tiles >= 0 && setup.w * setup.h <= kMaxCellPixels &&
                       tiles * setup.w * setup.h <= kMaxCompositeFactor * area + kMaxCellPixels;
  if (bounded) DrawTilesThroughCell(status, setup, tiles, object, stroke);
  device->RestoreState();
}

}  // namespace vz
