#ifndef VZ_ENGINE_PAGE_MESH_STREAM_READER_H
#define VZ_ENGINE_PAGE_MESH_STREAM_READER_H

// Reads the packed vertex data of mesh shadings (types 4 to 7): flags,
// coordinates and colours of BitsPerFlag, BitsPerCoordinate and
// BitsPerComponent bits, mapped through the Decode ranges.
//
// The widths and counts of the dictionary are checked when the reader loads,
// so that no record asks for more than 32 bits or more components than the
// reader has room for. Data cut off in the middle of a record ends the mesh:
// callers ask HasWholeVertex or HasWholePatch before each record, and the bit
// reader never touches memory past the data in any case.

#include <cstdint>

#include "engine/core/container/bit_reader.h"
#include "engine/core/objects/stream_access.h"

namespace vz {

class ColorSpace;
class PdfFunction;
class PdfObject;
class PdfStream;

// A mesh point in shading space (or wherever its user maps it) and its colour.
struct MeshVertex {
  float x = 0;
  float y = 0;
  float r = 0;
  float g = 0;
  float b = 0;
};

class MeshStreamReader {
 public:
  // A mesh shading's colours have at most this many components.
  static constexpr int32_t kMaxComponents = 8;

  MeshStreamReader() = default;
  MeshStreamReader(const MeshStreamReader&) = delete;
  MeshStreamReader& operator=(const MeshStreamReader&) = delete;

  // Loads the decoded data of the shading stream. False (and no data) when it
  // is not a stream, a width is outside 1..32 (coordinates), 1..16
  // (components) or 1..8 (flags, not read for type 5), the colour has more
  // than kMaxComponents components, or Decode is not an array of exactly
  // 4 + 2 x components numbers. With functions the colour is one value t, which
  // each function turns into its outputs, one function's after another's.
  bool Load(const PdfObject* shadingStream, const PdfFunction* const* functions,
            int32_t functionCount, const ColorSpace* colorSpace);

  // The next flag (its low two bits).
  uint32_t GetFlag();
  void GetCoords(float& x, float& y);
  // The colour's components through the functions (if any) and the colour
  // space's GetRGB.
  void GetColor(float& r, float& g, float& b);
  // A free-form vertex: its flag, point and colour; the next one starts on a
  // byte boundary.
  uint32_t ReadVertex(MeshVertex& vertex);
  // count lattice vertices (no flags), each from a byte boundary. False when
  // the data ends before the last of them is whole.
  bool ReadVertexRow(MeshVertex* vertices, int32_t count);

  // Whether the rest of the data holds a whole vertex of this shading's type
  // (with its flag for type 4), or a whole patch (types 6 and 7: the flag and
  // the points and colours that flag asks for).
  bool HasWholeVertex() const;
  bool HasWholePatch() const;
  bool IsEOF() const { return bits_.IsEOF(); }

  // Bits of one record's parts.
  uint32_t GetCoordPairBits() const { return 2 * bitsPerCoordinate_; }
  uint32_t GetColorBits() const { return componentCount_ * bitsPerComponent_; }
  uint32_t GetFlagBits() const { return bitsPerFlag_; }

  // The dictionary's ShadingType (0 until loaded).
  int32_t GetShadingType() const { return shadingType_; }
  // Points of a patch of this shading's type: 12 or 16 for a new patch, 4
  // fewer for one that shares an edge with the previous patch (flag not 0).
  int32_t GetPatchPoints(uint32_t flag) const;
  // Type 5's VerticesPerRow when it is at least 2 and the data holds at least
  // one such row; otherwise 0 (the lattice has nothing to draw).
  int32_t GetVerticesPerRow() const;

  BitReader& GetBitReader() { return bits_; }
  int32_t CountComponents() const { return componentCount_; }

 private:
  static const PdfStream* StreamOf(const PdfObject* shadingStream);
  bool ReadParameters(const PdfStream* stream, int32_t functionCount,
                      const ColorSpace* colorSpace);
  uint32_t VertexBits() const;
  bool HasBits(uint64_t bits) const { return bits <= bits_.BitsLeft(); }

  const PdfFunction* const* functions_ = nullptr;
  int32_t functionCount_ = 0;
  const ColorSpace* colorSpace_ = nullptr;
  uint32_t bitsPerCoordinate_ = 0;
  uint32_t bitsPerComponent_ = 0;
  uint32_t bitsPerFlag_ = 0;
  int32_t componentCount_ = 0;
  // The largest raw values: 2^bits - 1.
  uint32_t rawCoordinateMax_ = 0;
  uint32_t rawComponentMax_ = 0;
  // Decode ranges.
  float xmin_ = 0;
  float xmax_ = 0;
  float ymin_ = 0;
  float ymax_ = 0;
  float componentMin_[kMaxComponents] = {};
  float componentMax_[kMaxComponents] = {};
  int32_t shadingType_ = 0;
  int32_t verticesPerRow_ = 0;
  StreamAccess data_;
  BitReader bits_;
};

}  // namespace vz

#endif
