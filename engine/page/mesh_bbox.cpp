/*
 * Reads a mesh stream record by record, grows a box around the points and maps it at the end. The
 * mesh reader and its bit reader share one position, so each record's fields must be read or
 * skipped in stream order.
 */
#include "engine/page/mesh_bbox.h"

#include "engine/page/mesh_stream_reader.h"

namespace vz {

namespace {

class MeshBox {
 public:
  void Include(float x, float y) {
    // The first point replaces the initial zero box; otherwise a mesh far from the origin would
    // get a box reaching back to it.
    if (empty_) {
      box_ = FloatRect{x, x, y, y};
      empty_ = false;
    } else {
      box_.IncludePoint(x, y);
    }
  }
  const FloatRect& Get() const { return box_; }

 private:
  FloatRect box_;
  bool empty_ = true;
};

void IncludePoints(MeshStreamReader& reader, int32_t points, MeshBox& box) {
  for (int32_t i = 0; i < points; ++i) {
    float x = 0;
    float y = 0;
    reader.GetCoords(x, y);
    box.Include(x, y);
  }
}

}  // namespace

FloatRect GetMeshBBox(const PdfObject* shadingStream, int32_t shadingType, const Matrix& matrix,
                      const PdfFunction* const* functions, int32_t functionCount,
                      const ColorSpace* colorSpace) {
  MeshBox box;
  MeshStreamReader reader;
  const bool mesh = shadingType >= 4 && shadingType <= 7;
  // The stream's own type must match the requested one, because the type decides the record
  // layout.
  if (mesh && reader.Load(shadingStream, functions, functionCount, colorSpace) &&
      reader.GetShadingType() == shadingType) {
    BitReader& bits = reader.GetBitReader();
    if (shadingType <= 5) {
      while (reader.HasWholeVertex()) {
        // The flag's value does not matter here, but reading it moves on to the coordinates; type
        // 5 vertices have none.
        if (shadingType == 4) reader.GetFlag();
        IncludePoints(reader, 1, box);
        bits.SkipBits(reader.GetColorBits());
        // Each vertex record starts on a byte boundary.
        bits.ByteAlign();
      }
    } else {
      // Patches follow each other without alignment; one that shares an edge
      // with the previous patch leaves out four points and two colours.
      while (reader.HasWholePatch()) {
        const uint32_t flag = reader.GetFlag();
        IncludePoints(reader, reader.GetPatchPoints(flag), box);
        bits.SkipBits((flag == 0 ? 4 : 2) * reader.GetColorBits());
      }
    }
  }
  FloatRect result = box.Get();
  // Mapping the box instead of the points can make it larger than the tightest fit under rotation.
  result.Transform(matrix);
  return result;
}

}  // namespace vz
