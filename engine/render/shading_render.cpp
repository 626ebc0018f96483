/*
 * Paints shadings into an offscreen buffer and puts the result on the device. RenderShadingObject
 * works out the rectangle, matrix and alpha of a shading object and hands them to DrawShading,
 * which clears the buffer to the background, runs the drawer for the shading type and outputs the
 * buffer. The function, axial and radial drawers go through the buffer's pixels and map them back
 * to shading space, while the free-form and lattice drawers map vertices forward and fill
 * triangles. The drawers share one ShadingTarget, whose matrix already ends in buffer pixels.
 * Pixels that a drawer does not reach keep the background.
 */
#include "engine/render/shading_render.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/geometry/numbers.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/color_space.h"
#include "engine/page/general_state.h"
#include "engine/page/mesh_stream_reader.h"
#include "engine/page/pdf_function.h"
#include "engine/page/shading_object.h"
#include "engine/page/shading_pattern.h"
#include "engine/render/device_buffer.h"
#include "engine/render/render_context.h"
#include "engine/render/render_options.h"
#include "engine/render/render_status.h"
#include "engine/render/shading_color.h"

namespace vz {

namespace {

// The offscreen's resolution cap on devices that know their physical size.
constexpr int32_t kShadingBufferDpi = 150;

// Treats the scanline as 32-bit pixels with alpha in the top byte, so the bitmap must have four
// bytes per pixel.
uint32_t* Row(Bitmap* bitmap, int row) {
  return reinterpret_cast<uint32_t*>(bitmap->GetScanline(row));
}

// The inverse of the matrix as doubles: false when it has none (a singular or
// non-finite matrix), so that no pixel is ever mapped through garbage.
struct InverseMap {
  // Unset until Set returns true; Apply must not be used before that.
  double a, b, c, d, e, f;
  bool Set(const Matrix& m) {
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    // The comparison is negated so that a NaN determinant is refused along with one too close to
    // zero to divide by.
    if (!(std::fabs(det) > 1e-12) || !std::isfinite(det)) return false;
    a = m.d / det;
    b = -m.b / det;
    c = -m.c / det;
    d = m.a / det;
    // The inverse translation. For a scale of 2 and a shift of 10 in x, det is 4, a is 0.5 and e
    // is (0 - 2 * 10) / 4 = -5, so pixel 10 maps back to 0.5 * 10 - 5 = 0.
    e = (static_cast<double>(m.c) * m.f - static_cast<double>(m.d) * m.e) / det;
    f = (static_cast<double>(m.b) * m.e - static_cast<double>(m.a) * m.f) / det;
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e) && std::isfinite(f);
  }
  void Apply(double x, double y, double& outX, double& outY) const {
    outX = a * x + c * y + e;
    outY = b * x + d * y + f;
  }
};

// Domain and Extend of the axial and radial types, and their colour table.
struct ParametricShading {
  // These defaults stay in force when the dictionary has no Domain or Extend array, or one with
  // fewer than two entries.
  float t0 = 0;
  float t1 = 1;
  bool extendStart = false;
  bool extendEnd = false;
  uint32_t table[256];

  void Read(const PdfDictionary* dict) {
    if (const PdfArray* domain = dict->GetArray("Domain")) {
      if (domain->GetCount() >= 2) {
        t0 = domain->GetNumber(0);
        t1 = domain->GetNumber(1);
      }
    }
    if (const PdfArray* extend = dict->GetArray("Extend")) {
      if (extend->GetCount() >= 2) {
        const PdfObject* first = extend->GetElementValue(0);
        const PdfObject* second = extend->GetElementValue(1);
        extendStart = first && first->GetInteger() != 0;
        extendEnd = second && second->GetInteger() != 0;
      }
    }
  }
  // Runs the functions 256 times up front, so that Fill needs only a table read per pixel. Read
  // must come first, because it sets the t0 and t1 sampled here.
  void BuildTable(const ShadingTarget& target) {
    for (int i = 0; i < 256; ++i) {
      // Entry i lies i/256 of the way from t0 to t1: with a Domain of 2 to 4, entry 64 is
      // evaluated at 2 + 64 * 2 / 256 = 2.5.
      const float t = t0 + i * (t1 - t0) / 256;
      float r, g, b;
      EvaluateShadingColor(target, &t, 1, r, g, b);
      table[i] = (target.alpha << 24) | (static_cast<uint32_t>(RoundNearest(r * 255)) << 16) |
                 (static_cast<uint32_t>(RoundNearest(g * 255)) << 8) |
                 static_cast<uint32_t>(RoundNearest(b * 255));
    }
  }
  // False when the pixel stays; otherwise the entry for s.
  bool Lookup(double s, uint32_t& argb) const {
    // NaN would fail both range tests below and reach the cast to int, which is undefined for it.
    if (!(s == s)) return false;
    if (s < 0) {
      if (!extendStart) return false;
      // An extended end repeats its end colour: every s below 0 uses entry 0, and every s above 1
      // uses entry 255.
      s = 0;
    } else if (s > 1) {
      if (!extendEnd) return false;
      s = 1;
    }
    // The product is truncated, so 0.5 gives entry 127 and 1 gives entry 255.
    int index = static_cast<int>(s * 255);
    if (index < 0) index = 0;
    if (index > 255) index = 255;
    argb = table[index];
    return true;
  }
  // Each buffer pixel, taken at its corner and mapped back to shading space,
  // gets the entry for its parameter; parameterOf(x, y, s) is false where
  // there is none and the pixel stays.
  template <typename ParameterOf>
  void Fill(Bitmap* bitmap, const InverseMap& inverse, ParameterOf parameterOf) const {
    for (int row = 0; row < bitmap->GetHeight(); ++row) {
      uint32_t* pixels = Row(bitmap, row);
      for (int column = 0; column < bitmap->GetWidth(); ++column) {
        double x, y, s;
        inverse.Apply(column, row, x, y);
        uint32_t argb;
        // The order matters: s is set only when parameterOf succeeds, and argb only when Lookup
        // does.
        if (parameterOf(x, y, s) && Lookup(s, argb)) pixels[column] = argb;
      }
    }
  }
};

const PdfDictionary* ShadingDict(const ShadingTarget& target) {
  return target.shading ? target.shading->GetDict() : nullptr;
}

// Alpha must already fit in a byte, as it is shifted without a clamp. The colours are clamped and
// truncated, so 0.5 becomes 127.
uint32_t TruncatedArgb(uint32_t alpha, double r, double g, double b) {
  return (alpha << 24) | (static_cast<uint32_t>(ColorByte(r)) << 16) |
         (static_cast<uint32_t>(ColorByte(g)) << 8) | static_cast<uint32_t>(ColorByte(b));
}

bool MappedVertexIsFinite(const MeshVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void MapVertex(const Matrix& matrix, MeshVertex& vertex) {
  matrix.TransformPoint(vertex.x, vertex.y);
}

// The background of a shading pattern as an opaque colour, 0 without one.
uint32_t GetBackground(ShadingPattern* shading) {
  // Shadings painted by the sh operator take no background, so their buffer starts out
  // transparent.
  if (shading->IsForSh()) return 0;
  const PdfObject* object = shading->GetShadingObject();
  const PdfDictionary* dict = object ? object->GetDict() : nullptr;
  const PdfArray* background = dict ? dict->GetArray("Background") : nullptr;
  const ColorSpace* space = shading->GetColorSpace();
  if (!background || !space) return 0;
  const int32_t count = space->CountComponents();
  // The upper limit keeps the loop below inside components, and a Background array with too few
  // numbers counts as none.
  if (count <= 0 || count > kMaxShadingComponents || background->GetCount() < count) return 0;
  float components[kMaxShadingComponents] = {};
  for (int32_t i = 0; i < count; ++i) components[i] = background->GetNumber(i);
  float r = 0, g = 0, b = 0;
  if (!space->GetRGB(components, r, g, b)) return 0;
  // Opaque black is 0xFF000000, so it stays distinct from the 0 that means no background.
  return TruncatedArgb(0xFF, r, g, b);
}

}  // namespace

void DrawShading(RenderStatus* status, ShadingPattern* shading, const Matrix& matrix,
                 const IntRect& clip, uint32_t alpha, bool maskMode) {
  const uint32_t background = GetBackground(shading);
  if (!shading->GetColorSpace() || clip.IsEmpty()) return;
  DeviceBuffer buffer;
  if (!buffer.Init(status->GetContext(), status->GetDevice(), clip, status->GetCurrentObject(),
                   kShadingBufferDpi))
    return;
  ShadingTarget target;
  target.bitmap = buffer.GetBitmap();
  target.matrix = matrix;
  // Shading space goes to device pixels first and from there to buffer pixels; the drawers depend
  // on this order.
  target.matrix.Concat(buffer.GetMatrix());
  target.shading = shading->GetShadingObject();
  target.functions = shading->GetFunctions();
  target.functionCount = shading->CountFunctions();
  target.colorSpace = shading->GetColorSpace();
  target.alpha = alpha & 0xFF;
  // A drawer that gives up early, for instance because Coords is missing, leaves this colour in
  // the buffer, and it is still output.
  target.bitmap->Clear(background);
  switch (shading->GetShadingType()) {
    case 1: DrawFunctionShading(target); break;
    case 2: DrawAxialShading(target); break;
    case 3: DrawRadialShading(target); break;
    case 4: DrawFreeFormShading(target); break;
    case 5: DrawLatticeShading(target); break;
    case 6: DrawPatchShading(false, target); break;
    case 7: DrawPatchShading(true, target); break;
    default: break;
  }
  // Has to follow the drawer, since it copies the alpha bytes that the drawer has just written.
  if (maskMode) target.bitmap->LoadChannel(1, target.bitmap, 4);
  buffer.OutputToDevice();
}

bool RenderShadingObject(RenderStatus* status, const ShadingObject* object) {
  if (!object->shading) return true;
  IntRect rect = object->GetTransformedBBox(&status->GetMatrix());
  // Limits the offscreen to what the device clip can show; an object wholly outside it returns
  // before its shading is loaded.
  rect.Intersect(status->GetDevice()->GetClipBox());
  if (rect.IsEmpty()) return true;
  // The object's own matrix applies first, then the walk's matrix from content space to device
  // pixels.
  Matrix matrix = object->matrix;
  matrix.Concat(status->GetMatrix());
  if (!object->shading->Load()) return true;
  uint32_t alpha = 255;
  if (const GeneralState* general = object->generalState.Get())
    alpha = static_cast<uint32_t>(ColorByteRounded(general->fillAlpha));
  const bool maskMode = status->GetContext()->GetOptions().colorMode == kColorSchemeAllWhite;
  DrawShading(status, object->shading, matrix, rect, alpha, maskMode);
  return true;
}

void DrawFunctionShading(const ShadingTarget& target) {
  const PdfDictionary* dict = ShadingDict(target);
  if (!dict) return;
  // Ordered as x minimum, x maximum, y minimum, y maximum; the unit square applies when Domain is
  // absent or too short.
  float domain[4] = {0, 1, 0, 1};
  if (const PdfArray* array = dict->GetArray("Domain")) {
    if (array->GetCount() >= 4)
      for (int i = 0; i < 4; ++i) domain[i] = array->GetNumber(i);
  }
  Matrix toBuffer = dict->GetMatrix("Matrix");
  // Matrix takes the function's domain to shading space, so the inverse of the product takes a
  // buffer pixel straight back to function inputs.
  toBuffer.Concat(target.matrix);
  InverseMap inverse;
  if (!inverse.Set(toBuffer)) return;
  Bitmap* bitmap = target.bitmap;
  for (int row = 0; row < bitmap->GetHeight(); ++row) {
    uint32_t* pixels = Row(bitmap, row);
    for (int column = 0; column < bitmap->GetWidth(); ++column) {
      double x, y;
      inverse.Apply(column, row, x, y);
      // Points outside the domain keep the background. The negated test also skips a NaN
      // coordinate, and points on the edges are painted.
      if (!(x >= domain[0] && x <= domain[1] && y >= domain[2] && y <= domain[3])) continue;
      float inputs[2] = {static_cast<float>(x), static_cast<float>(y)};
      float r, g, b;
      EvaluateShadingColor(target, inputs, 2, r, g, b);
      pixels[column] = TruncatedArgb(target.alpha, r, g, b);
    }
  }
}

void DrawAxialShading(const ShadingTarget& target) {
  const PdfDictionary* dict = ShadingDict(target);
  const PdfArray* coords = dict ? dict->GetArray("Coords") : nullptr;
  if (!coords || coords->GetCount() < 4) return;
  const double x0 = coords->GetNumber(0), y0 = coords->GetNumber(1);
  const double dx = coords->GetNumber(2) - x0, dy = coords->GetNumber(3) - y0;
  const double length = dx * dx + dy * dy;
  // Start and end points that coincide give no direction to project on, and the division by length
  // below would fail.
  if (!(length > 0) || !std::isfinite(length)) return;
  InverseMap inverse;
  if (!inverse.Set(target.matrix)) return;
  ParametricShading shading;
  shading.Read(dict);
  shading.BuildTable(target);
  shading.Fill(target.bitmap, inverse, [&](double x, double y, double& s) {
    // Projects the point onto the axis, giving 0 at the start and 1 at the end. For an axis from
    // (0, 0) to (10, 0), the point (5, 3) gives 50 / 100 = 0.5; its distance from the axis has no
    // effect.
    s = ((x - x0) * dx + (y - y0) * dy) / length;
    return true;
  });
}

void DrawRadialShading(const ShadingTarget& target) {
  const PdfDictionary* dict = ShadingDict(target);
  const PdfArray* coords = dict ? dict->GetArray("Coords") : nullptr;
  if (!coords || coords->GetCount() < 6) return;
  const double x0 = coords->GetNumber(0), y0 = coords->GetNumber(1), r0 = coords->GetNumber(2);
  const double x1 = coords->GetNumber(3), y1 = coords->GetNumber(4), r1 = coords->GetNumber(5);
  const double cdx = x1 - x0, cdy = y1 - y0, dr = r1 - r0;
  // Leading coefficient of the quadratic a * s * s + b * s + c = 0, whose roots are the s at which
  // the circle with centre and radius interpolated by s passes through the pixel. Only b and c
  // depend on the pixel, so a is computed once.
  const double a = cdx * cdx + cdy * cdy - dr * dr;
  InverseMap inverse;
  if (!inverse.Set(target.matrix)) return;
  ParametricShading shading;
  shading.Read(dict);
  shading.BuildTable(target);
  shading.Fill(target.bitmap, inverse, [&](double x, double y, double& s) {
    const double b = -2 * (cdx * (x - x0) + cdy * (y - y0) + r0 * dr);
    const double c = (x - x0) * (x - x0) + (y - y0) * (y - y0) - r0 * r0;
    if (a == 0) {
      // The quadratic is linear here (circles of one tangent family).
      if (b == 0) return false;
      s = -c / b;
    } else {
      const double disc = b * b - 4 * a * c;
      // No circle of the family passes through this point, so the pixel stays as it is.
      if (!(disc >= 0)) return false;
      const double q = std::sqrt(disc);
      double larger = (-b + q) / (2 * a);
      double smaller = (-b - q) / (2 * a);
      // A negative a reverses the two roots. With both centres at the origin, r0 = 0 and r1 = 10,
      // a is -100; at distance 5, c is 25 and q is 100, so the roots come out as -0.5 and 0.5 and
      // are swapped to make 0.5 the larger.
      if (larger < smaller) {
        const double swap = larger;
        larger = smaller;
        smaller = swap;
      }
      // The larger root belongs to the circle painted later, which covers the earlier one. When it
      // lies past an end that is not extended, the smaller root is tried instead.
      s = larger;
      if (s > 1 && !shading.extendEnd) s = smaller;
    }
    // Squaring the radius in the quadratic also admits circles of negative radius, which do not
    // exist; they are rejected here.
    return r0 + s * dr >= 0;
  });
}

void DrawFreeFormShading(const ShadingTarget& target) {
  if (!target.shading || !target.shading->IsStream()) return;
  MeshStreamReader reader;
  if (!reader.Load(target.shading, target.functions, target.functionCount, target.colorSpace))
    return;
  // The triangle so far; known counts the vertices read since the last new
  // triangle began (an edge flag before three vertices has nothing to extend).
  MeshVertex triangle[3];
  int known = 0;
  while (reader.HasWholeVertex()) {
    MeshVertex vertex;
    const uint32_t flag = reader.ReadVertex(vertex);
    MapVertex(target.matrix, vertex);
    // A new triangle reads its other two vertices here, and their edge flags are ignored.
    if (flag == 0 || known < 3) {
      triangle[0] = vertex;
      known = 1;
      while (known < 3 && reader.HasWholeVertex()) {
        reader.ReadVertex(triangle[known]);
        MapVertex(target.matrix, triangle[known]);
        ++known;
      }
      // The stream ended in the middle of a triangle, so the incomplete one is not drawn.
      if (known < 3) return;
    } else if (flag == 1) {
      // Flag 1 continues from the edge between the last two vertices, so the oldest vertex drops
      // out.
      triangle[0] = triangle[1];
      triangle[1] = triangle[2];
      triangle[2] = vertex;
    } else {
      // Any other flag keeps the first and last vertices as the shared edge and drops the middle
      // one.
      triangle[1] = triangle[2];
      triangle[2] = vertex;
    }
    DrawGouraudTriangle(target.bitmap, target.alpha, triangle[0], triangle[1], triangle[2]);
  }
}

void DrawLatticeShading(const ShadingTarget& target) {
  if (!target.shading || !target.shading->IsStream()) return;
  MeshStreamReader reader;
  if (!reader.Load(target.shading, target.functions, target.functionCount, target.colorSpace))
    return;
  const int32_t perRow = reader.GetVerticesPerRow();
  // A single column of vertices encloses no cells.
  if (perRow < 2) return;
  // One block holds two vertex rows, as a cell needs only the row above and the row below.
  MeshVertex* rows = static_cast<MeshVertex*>(MemAllocArray(2 * static_cast<size_t>(perRow),
                                                             sizeof(MeshVertex)));
  if (!rows) return;
  MeshVertex* previous = rows;
  MeshVertex* current = rows + perRow;
  if (reader.ReadVertexRow(previous, perRow)) {
    for (int32_t i = 0; i < perRow; ++i) MapVertex(target.matrix, previous[i]);
    while (reader.ReadVertexRow(current, perRow)) {
      for (int32_t i = 0; i < perRow; ++i) MapVertex(target.matrix, current[i]);
      for (int32_t i = 0; i + 1 < perRow; ++i) {
        // Each cell is split along the diagonal from previous[i + 1] to current[i], which both
        // triangles share.
        DrawGouraudTriangle(target.bitmap, target.alpha, previous[i + 1], current[i], previous[i]);
        DrawGouraudTriangle(target.bitmap, target.alpha, previous[i + 1], current[i],
                            current[i + 1]);
      }
      // The row just read becomes the upper row of the next strip, and the other half of the block
      // is reused for reading.
      MeshVertex* swap = previous;
      previous = current;
      current = swap;
    }
  }
  // Freed through rows, because previous and current may have changed places.
  MemFree(rows);
}

void DrawGouraudTriangle(Bitmap* bitmap, uint32_t alpha, const MeshVertex& v0,
                         const MeshVertex& v1, const MeshVertex& v2) {
  // An infinite or NaN coordinate must not reach the row and column casts below.
  if (!MappedVertexIsFinite(v0) || !MappedVertexIsFinite(v1) || !MappedVertexIsFinite(v2))
    return;
  const MeshVertex* vertices[3] = {&v0, &v1, &v2};
  double ymin = v0.y, ymax = v0.y;
  for (const MeshVertex* v : vertices) {
    if (v->y < ymin) ymin = v->y;
    if (v->y > ymax) ymax = v->y;
  }
  if (ymin == ymax) return;
  const int width = bitmap->GetWidth();
  const int height = bitmap->GetHeight();
  const int firstRow = ymin < 0 ? 0 : static_cast<int>(std::floor(ymin));
  // Rows are rounded outwards and kept within the bitmap. An added row that crosses no edge is
  // skipped by the found test: for ymin = 1.2, row 1 is visited but paints nothing.
  const int lastRow = ymax > height - 1 ? height - 1 : static_cast<int>(std::ceil(ymax));
  for (int row = firstRow; row <= lastRow; ++row) {
    const double y = row;
    // A row through a vertex crosses two edges there; only the leftmost and
    // rightmost crossings bound the span, so such rows are filled too.
    bool found = false;
    double leftX = 0, rightX = 0;
    double left[3] = {}, right[3] = {};
    for (int edge = 0; edge < 3; ++edge) {
      const MeshVertex& a = *vertices[edge];
      const MeshVertex& b = *vertices[(edge + 1) % 3];
      // A horizontal edge would divide by zero below. Its end points are still found through the
      // edges that meet it.
      if (a.y == b.y) continue;
      if (!((y >= a.y && y <= b.y) || (y >= b.y && y <= a.y))) continue;
      const double t = (y - a.y) / (static_cast<double>(b.y) - a.y);
      const double x = a.x + t * (static_cast<double>(b.x) - a.x);
      const double color[3] = {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g),
                               a.b + t * (b.b - a.b)};
      if (!found || x < leftX) {
        leftX = x;
        for (int k = 0; k < 3; ++k) left[k] = color[k];
      }
      if (!found || x > rightX) {
        rightX = x;
        for (int k = 0; k < 3; ++k) right[k] = color[k];
      }
      found = true;
    }
    if (!found) continue;
    const double xl = std::floor(leftX);
    const double xr = std::ceil(rightX);
    // A crossing at a single whole x has no width, and skipping it also keeps span above zero for
    // the division.
    if (xr <= xl || xr <= 0 || xl >= width) continue;
    const double span = xr - xl;
    const double step[3] = {(right[0] - left[0]) / span, (right[1] - left[1]) / span,
                            (right[2] - left[2]) / span};
    const int start = xl < 0 ? 0 : static_cast<int>(xl);
    const int end = xr > width ? width : static_cast<int>(xr);
    uint32_t* pixels = Row(bitmap, row);
    for (int x = start; x < end; ++x) {
      // Counted from the unclipped left end, so cutting the span at the bitmap's edge does not
      // shift its colours. Crossings at 2.3 and 5.6 give xl = 2 and xr = 6: pixels 2 to 5 take k =
      // 1 to 4, and pixel 5 gets the right-hand colour. With xl = -3, pixel 0 starts at k = 4.
      const double k = x - xl + 1;
      pixels[x] = TruncatedArgb(alpha, left[0] + k * step[0], left[1] + k * step[1],
                                left[2] + k * step[2]);
    }
  }
}

}  // namespace vz
