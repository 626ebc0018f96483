/*
 * Turns the packed bits of a mesh shading stream into points and RGB colours. Load checks the
 * dictionary through ReadParameters and then hands the stream's data to the bit reader, whose
 * position the reading methods share and advance. Within a vertex the order is flag, point,
 * colour, then padding to a byte, so calls made out of that order would decode the wrong bits. The
 * size checks leave the position alone and come before a record is read.
 */
#include "engine/page/mesh_stream_reader.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/color_space.h"
#include "engine/page/pdf_function.h"
#include "engine/page/shading_pattern.h"

namespace vz {

namespace {

constexpr uint32_t kMaxCoordinateBits = 32;
constexpr uint32_t kMaxComponentBits = 16;
constexpr uint32_t kMaxFlagBits = 8;

// The case of 32 is separate because shifting a 32-bit value by 32 is undefined. 8 bits give 255.
uint32_t RawMaximum(uint32_t bits) {
  return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

// A width of 1 to max bits from the dictionary, else 0.
uint32_t BitWidth(const PdfDictionary* dict, const char* key, uint32_t max) {
  // The sign is tested before the cast, since a negative width would turn into a huge unsigned
  // one. 0 can stand for failure because it is not a valid width.
  const int32_t bits = dict->GetInteger(key);
  return bits >= 1 && static_cast<uint32_t>(bits) <= max ? static_cast<uint32_t>(bits) : 0;
}

}  // namespace

const PdfStream* MeshStreamReader::StreamOf(const PdfObject* shadingStream) {
  const PdfObject* direct = shadingStream ? shadingStream->GetDirect() : nullptr;
  return direct ? direct->AsStream() : nullptr;
}

// Fields are filled as the checks proceed, so a false return can leave some of them set.
bool MeshStreamReader::ReadParameters(const PdfStream* stream, int32_t functionCount,
                                      const ColorSpace* colorSpace) {
  const PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict || !colorSpace || functionCount < 0 ||
      functionCount > ShadingPattern::kMaxFunctions)
    return false;
  shadingType_ = dict->GetInteger("ShadingType");
  bitsPerCoordinate_ = BitWidth(dict, "BitsPerCoordinate", kMaxCoordinateBits);
  bitsPerComponent_ = BitWidth(dict, "BitsPerComponent", kMaxComponentBits);
  // The lattice form has no flags.
  bitsPerFlag_ = shadingType_ == 5 ? 0 : BitWidth(dict, "BitsPerFlag", kMaxFlagBits);
  if (!bitsPerCoordinate_ || !bitsPerComponent_ || (shadingType_ != 5 && !bitsPerFlag_))
    return false;

  // With functions the stream stores one parametric value per colour, whatever the colour space's
  // own count is. The Decode length and the size of a record both follow from this number.
  componentCount_ = functionCount > 0 ? 1 : colorSpace->CountComponents();
  if (componentCount_ < 1 || componentCount_ > kMaxComponents) return false;
  rawCoordinateMax_ = RawMaximum(bitsPerCoordinate_);
  rawComponentMax_ = RawMaximum(bitsPerComponent_);

  const PdfArray* decode = dict->GetArray("Decode");
  // Three components need 10 numbers, and a function-based colour needs 6.
  if (!decode || decode->GetCount() != 4 + 2 * componentCount_) return false;
  for (int32_t i = 0; i < decode->GetCount(); ++i) {
    const PdfObject* value = decode->GetElementValue(i);
    if (!value || !value->IsNumber()) return false;
  }
  xmin_ = decode->GetNumber(0);
  xmax_ = decode->GetNumber(1);
  ymin_ = decode->GetNumber(2);
  ymax_ = decode->GetNumber(3);
  for (int32_t i = 0; i < componentCount_; ++i) {
    componentMin_[i] = decode->GetNumber(4 + 2 * i);
    componentMax_[i] = decode->GetNumber(5 + 2 * i);
  }
  // Stored as given; GetVerticesPerRow checks it against the data.
  verticesPerRow_ = shadingType_ == 5 ? dict->GetInteger("VerticesPerRow") : 0;
  return true;
}

bool MeshStreamReader::Load(const PdfObject* shadingStream, const PdfFunction* const* functions,
                            int32_t functionCount, const ColorSpace* colorSpace) {
  // Emptied first, so that a failed load does not leave the bits of an earlier one to be read.
  bits_.Init(nullptr, 0);
  if (functionCount > 0 && !functions) return false;
  const PdfStream* stream = StreamOf(shadingStream);
  if (!ReadParameters(stream, functionCount, colorSpace)) return false;
  // GetColor calls the functions without a null test, so one missing entry refuses the whole
  // shading.
  for (int32_t i = 0; i < functionCount; ++i)
    if (!functions[i]) return false;
  if (!data_.LoadAllData(stream)) return false;
  // The array pointer itself is kept, as is the colour space below, so both must outlive the
  // reading of colours.
  functions_ = functions;
  functionCount_ = functionCount;
  colorSpace_ = colorSpace;
  bits_.Init(data_.GetData(), data_.GetSize());
  return true;
}

// The full width is consumed even though two bits count: an 8-bit flag of 6 yields 2.
uint32_t MeshStreamReader::GetFlag() { return bits_.GetBits(bitsPerFlag_) & 3; }

// Maps raw 0 to the range's minimum and the largest raw value to its maximum: 8 bits holding 51
// over a range of 0 to 100 give 20. There is no byte alignment here, so consecutive points can be
// read back to back.
void MeshStreamReader::GetCoords(float& x, float& y) {
  const uint32_t rawX = bits_.GetBits(bitsPerCoordinate_);
  const uint32_t rawY = bits_.GetBits(bitsPerCoordinate_);
  if (bitsPerCoordinate_ == 32) {
    // A float cannot hold 2^32 - 1 apart from 2^32: divide in double.
    x = static_cast<float>(static_cast<double>((xmax_ - xmin_) * static_cast<float>(rawX)) /
                           4294967295.0) +
        xmin_;
    y = static_cast<float>(static_cast<double>((ymax_ - ymin_) * static_cast<float>(rawY)) /
                           4294967295.0) +
        ymin_;
    return;
  }
  const float coordinateMax = static_cast<float>(rawCoordinateMax_);
  x = (xmax_ - xmin_) * static_cast<float>(rawX) / coordinateMax + xmin_;
  y = (ymax_ - ymin_) * static_cast<float>(rawY) / coordinateMax + ymin_;
}

void MeshStreamReader::GetColor(float& r, float& g, float& b) {
  float components[kMaxComponents] = {};
  const float componentMax = static_cast<float>(rawComponentMax_);
  for (int32_t i = 0; i < componentCount_; ++i) {
    const uint32_t raw = bits_.GetBits(bitsPerComponent_);
    components[i] =
        (componentMax_[i] - componentMin_[i]) * static_cast<float>(raw) / componentMax +
        componentMin_[i];
  }
  // The components are already consumed here, so the bit position is right for what follows even
  // when black is returned.
  r = g = b = 0;
  if (!colorSpace_) return;
  if (functionCount_ == 0) {
    colorSpace_->GetRGB(components, r, g, b);
    return;
  }
  // Each function's outputs follow the previous one's.
  float outputs[ShadingPattern::kMaxFunctions * kMaxFunctionValues] = {};
  int32_t filled = 0;
  for (int32_t i = 0; i < functionCount_; ++i) {
    // Every function gets the same t, the first and only decoded component.
    float input = components[0];
    int32_t count = 0;
    functions_[i]->Call(&input, 1, outputs + filled, count);
    // Advances by the declared number of outputs, not by the count the call reports, so three
    // one-output functions fill places 0, 1 and 2.
    filled += functions_[i]->CountOutputs();
  }
  colorSpace_->GetRGB(outputs, r, g, b);
}

// Does not test for the end of the data; call HasWholeVertex first. A 2-bit flag, two 12-bit
// coordinates and three 8-bit components take 50 bits, and the alignment skips 6 more.
uint32_t MeshStreamReader::ReadVertex(MeshVertex& vertex) {
  const uint32_t flag = GetFlag();
  GetCoords(vertex.x, vertex.y);
  GetColor(vertex.r, vertex.g, vertex.b);
  bits_.ByteAlign();
  return flag;
}

// On false, the vertices before the cut have already been overwritten.
bool MeshStreamReader::ReadVertexRow(MeshVertex* vertices, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (!HasWholeVertex()) return false;
    GetCoords(vertices[i].x, vertices[i].y);
    GetColor(vertices[i].r, vertices[i].g, vertices[i].b);
    bits_.ByteAlign();
  }
  return true;
}

// Leaves out the padding, which lies within the record's last byte and so needs no data of its
// own.
uint32_t MeshStreamReader::VertexBits() const {
  return bitsPerFlag_ + GetCoordPairBits() + GetColorBits();
}

bool MeshStreamReader::HasWholeVertex() const {
  return !bits_.IsEOF() && HasBits(VertexBits());
}

int32_t MeshStreamReader::GetPatchPoints(uint32_t flag) const {
  const int32_t points = shadingType_ == 7 ? 16 : 12;
  return flag == 0 ? points : points - 4;
}

bool MeshStreamReader::HasWholePatch() const {
  if (bits_.IsEOF() || !HasBits(bitsPerFlag_)) return false;
  // The flag decides the patch's size, so it is read from a copy and bits_ stays at the start of
  // the record.
  BitReader peek = bits_;
  const uint32_t flag = peek.GetBits(bitsPerFlag_) & 3;
  // A patch sharing an edge takes two corner colours from its neighbour. For type 6 with an 8-bit
  // flag, 16-bit coordinates and three 8-bit components, a new patch needs 8 + 384 + 96 = 488 bits
  // and a sharing one 8 + 256 + 48 = 312.
  const uint64_t colors = flag == 0 ? 4 : 2;
  return HasBits(static_cast<uint64_t>(bitsPerFlag_) +
                 static_cast<uint64_t>(GetPatchPoints(flag)) * GetCoordPairBits() +
                 colors * GetColorBits());
}

int32_t MeshStreamReader::GetVerticesPerRow() const {
  if (verticesPerRow_ < 2) return 0;
  // A vertex starts on a byte boundary, so it takes whole bytes.
  const uint64_t vertexBytes = (static_cast<uint64_t>(VertexBits()) + 7) / 8;
  // With 7-byte vertices, 700 bytes hold 100, so a row of 101 gives 0.
  const uint64_t vertices = data_.GetSize() / vertexBytes;
  return static_cast<uint64_t>(verticesPerRow_) <= vertices ? verticesPerRow_ : 0;
}

}  // namespace vz
