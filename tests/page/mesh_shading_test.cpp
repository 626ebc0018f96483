// Mesh shading data: vertices and patches read from generated meshes of every
// type and bit width, their bounding boxes (whole and cut short at every
// byte), and dictionaries whose widths, counts or Decode ranges cannot be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/base/memory.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/color_space.h"
#include "engine/page/mesh_bbox.h"
#include "engine/page/mesh_stream_reader.h"
#include "engine/page/pdf_function.h"
#include "tests/page/document_test_support.h"
#include "tests/page/font_test_support.h"
#include "tests/page/page_test_support.h"

namespace vz_test {
namespace {

using vz::FloatRect;
using vz::Matrix;
using vz::MeshStreamReader;
using vz::MeshVertex;

// Packs values most significant bit first, as mesh streams hold them.
class BitWriter {
 public:
  // Writes the low bits of value, highest first, and adds a zero byte whenever a bit would start a
  // new one. So bytes_ holds just the bytes begun so far and unused low bits stay 0. Put(1, 2) and
  // then Put(255, 8) give the bits 01 11111111, which are the bytes 0x7F 0xC0.
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (position_ % 8 == 0) bytes_.push_back('\0');
      if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (position_ % 8)));
      ++position_;
    }
  }
  // Moves only the position, 42 to 48 for example, and leaves 48 at 48. No byte is added: the
  // current one is already padded with zeros, and the next Put sees a byte boundary and starts a
  // new one.
  void Align() { position_ = (position_ + 7) / 8 * 8; }
  // In bits, not bytes; the expected ends of records are compared in the same unit.
  size_t Position() const { return position_; }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

// The widths that shape one generated mesh, used both to write its data and to describe it in the
// dictionary. The two must agree or the reader would split the bits at other places.
struct MeshKind {
  int type;
  int coordBits;
  int componentBits;
  int flagBits;  // not written for type 5
};

std::string KindText(const MeshKind& kind) {
  return "type " + std::to_string(kind.type) + ", bits " + std::to_string(kind.coordBits) + "/" +
         std::to_string(kind.componentBits) + "/" + std::to_string(kind.flagBits);
}

// Shading space of the generated meshes.
constexpr double kXMin = -50, kXMax = 150, kYMin = 10, kYMax = 20;

// The entries that describe what Generate writes. The first two Decode pairs repeat kXMin to kYMax
// as text, so a change to those constants must be made here as well. Type 5 gets no
// VerticesPerRow, because the box is expected to cover the vertices however they fall into rows.
std::string MeshEntries(const MeshKind& kind, const std::string& extra = "") {
  std::string entries = "/ShadingType " + std::to_string(kind.type) +
                        " /ColorSpace /DeviceRGB /BitsPerCoordinate " +
                        std::to_string(kind.coordBits) + " /BitsPerComponent " +
                        std::to_string(kind.componentBits) +
                        " /Decode [-50 150 10 20 0 1 0 1 0 1]";
  if (kind.type != 5) entries += " /BitsPerFlag " + std::to_string(kind.flagBits);
  return entries + " " + extra;
}

// A random mesh of whole records, with the box of its points after each record
// and where each record's last bit ends.
struct GeneratedMesh {
  std::string data;
  // Bit positions before any padding, one for each record and rising, which the binary search in
  // the short data test relies on.
  std::vector<size_t> recordEnds;
  // Running boxes: boxes[i] covers the points of records 0 to i, so the last one is the box of the
  // whole mesh.
  std::vector<FloatRect> boxes;
};

GeneratedMesh Generate(const MeshKind& kind, int records, uint32_t seed) {
  // The engine's sequence is fixed by the C++ standard and no distribution is used, so a seed
  // gives the same raw values on every platform and a failure can be repeated.
  std::mt19937_64 random(seed);
  // Shifting a 64-bit value by 64 is undefined, so the full width has a case of its own.
  const uint64_t coordMax = kind.coordBits == 64 ? ~0ull : (1ull << kind.coordBits) - 1;
  GeneratedMesh mesh;
  BitWriter out;
  FloatRect box;
  bool empty = true;
  auto point = [&]() {
    const uint64_t rawX = random() & coordMax;
    const uint64_t rawY = random() & coordMax;
    out.Put(rawX, kind.coordBits);
    out.Put(rawY, kind.coordBits);
    // The product is taken in double, so 32-bit raw values lose nothing before the rounding to
    // float. With 8 bits, raw 0 gives -50 and raw 255 gives -50 + 200 * 255 / 255 = 150.
    const float x = static_cast<float>(kXMin + (kXMax - kXMin) * rawX / coordMax);
    const float y = static_cast<float>(kYMin + (kYMax - kYMin) * rawY / coordMax);
    // The first point has to set the box. Growing a zero rectangle would take in the origin, which
    // lies outside the y range of 10 to 20.
    if (empty) box = FloatRect{x, x, y, y};
    box.IncludePoint(x, y);
    empty = false;
  };
  // Three components to a colour, to match the DeviceRGB space. Colours use up bits but leave the
  // box alone.
  auto colors = [&](int count) {
    for (int i = 0; i < 3 * count; ++i)
      out.Put(random() & ((1ull << kind.componentBits) - 1), kind.componentBits);
  };
  for (int r = 0; r < records; ++r) {
    // Types 4 and 5 have one vertex to a record. Each starts on a byte: with 12-bit coordinates,
    // 4-bit components and 2-bit flags it takes 2 + 24 + 12 = 38 bits, and the next one begins at
    // bit 40.
    if (kind.type <= 5) {
      if (kind.type == 4) out.Put(r % 3 == 0 ? 0 : random() % 3, kind.flagBits);
      point();
      colors(1);
      mesh.recordEnds.push_back(out.Position());
      out.Align();
    } else {
      // A flag other than 0 continues from the patch before, so the first patch must have 0.
      // Values stay below 4 and fit the narrowest flag width in kKinds, 2 bits.
      const uint64_t flag = r == 0 ? 0 : random() % 4;
      out.Put(flag, kind.flagBits);
      // A continuing patch shares an edge with the one before and leaves out that edge's 4 points
      // and 2 colours: type 6 then has 8 points instead of 12, type 7 has 12 instead of 16.
      const int points = (kind.type == 7 ? 16 : 12) - (flag ? 4 : 0);
      for (int i = 0; i < points; ++i) point();
      colors(flag ? 2 : 4);
      // Patches follow each other without padding. A first type 6 patch with widths 24/12/4 takes
      // 4 + 576 + 144 = 724 bits, so the second begins in the middle of a byte.
      mesh.recordEnds.push_back(out.Position());
    }
    mesh.boxes.push_back(box);
  }
  mesh.data = out.Bytes();
  return mesh;
}

class MeshShadingTest : public PageModuleTest {
 protected:
  // A stock colour space, which the tests use without releasing it.
  const vz::ColorSpace* Rgb() const { return vz::GetStockColorSpace(vz::kColorSpaceDeviceRGB); }

  // The type is passed apart from the entries, so a test can ask for a box under a type that the
  // dictionary does not name.
  FloatRect Box(const std::string& entries, const std::string& data, int type,
                const Matrix& matrix = Matrix()) {
    TextObjects objects(StreamObject(1, entries, data));
    return vz::GetMeshBBox(objects.Holder()->GetIndirectObject(1), type, matrix, nullptr, 0,
                           Rgb());
  }
};

void ExpectBox(const FloatRect& got, const FloatRect& want) {
  const float tolerance = 1e-3f;
  EXPECT_NEAR(got.left, want.left, tolerance);
  EXPECT_NEAR(got.right, want.right, tolerance);
  EXPECT_NEAR(got.bottom, want.bottom, tolerance);
  EXPECT_NEAR(got.top, want.top, tolerance);
}

// The widths mix whole-byte fields with ones that straddle bytes. Single-bit coordinates can only
// reach the ends of the Decode range.
const MeshKind kKinds[] = {
    {4, 8, 8, 8},  {4, 32, 16, 8}, {4, 12, 4, 2}, {5, 16, 8, 0}, {5, 1, 1, 0},
    {6, 16, 8, 8}, {6, 24, 12, 4}, {7, 32, 16, 2}, {7, 8, 2, 8},
};

TEST_F(MeshShadingTest, BoxesOfGeneratedMeshes) {
  // Shading space to a space that doubles x, flips y and moves the origin.
  const Matrix matrix{2, 0, 0, -1, 10, 5};
  uint32_t seed = 1;
  for (const MeshKind& kind : kKinds) {
    SCOPED_TRACE(KindText(kind));
    const GeneratedMesh mesh = Generate(kind, 25, seed++);
    const FloatRect want = mesh.boxes.back();
    ExpectBox(Box(MeshEntries(kind), mesh.data, kind.type), want);
    // The matrix maps x to 2x + 10 and y to 5 - y. The flip swaps the vertical edges: y from 10 to
    // 20 becomes -15 to -5, so the new bottom comes from the old top.
    ExpectBox(Box(MeshEntries(kind), mesh.data, kind.type, matrix),
              FloatRect{2 * want.left + 10, 2 * want.right + 10, 5 - want.top, 5 - want.bottom});
  }
}

TEST_F(MeshShadingTest, ShortDataEndsTheMeshAtTheLastWholeRecord) {
  uint32_t seed = 100;
  for (const MeshKind& kind : kKinds) {
    SCOPED_TRACE(KindText(kind));
    const GeneratedMesh mesh = Generate(kind, 6, seed++);
    for (size_t size = 0; size <= mesh.data.size(); ++size) {
      SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
      // Counts the records whose last bit lies within the kept bytes. For type 5 with 1-bit fields
      // the ends are 5, 13, 21 and so on, so one byte holds one whole record. The points of a
      // record cut in the middle must not widen the box.
      const size_t whole = std::upper_bound(mesh.recordEnds.begin(), mesh.recordEnds.end(),
                                            8 * size) -
                           mesh.recordEnds.begin();
      const FloatRect want = whole ? mesh.boxes[whole - 1] : FloatRect{};
      ExpectBox(Box(MeshEntries(kind), mesh.data.substr(0, size), kind.type), want);
    }
  }
}

TEST_F(MeshShadingTest, VerticesAreDecodedAndByteAligned) {
  // Two free-form vertices of 6 bytes: flag, x, y, r, g, b.
  const std::string data("\x00\xFF\x00\xFF\x80\x00\x01\x00\xFF\x00\x00\xFF", 12);
  TextObjects objects(StreamObject(
      1,
      "/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
      "/Decode [0 100 0 100 0 1 0 1 0 1]",
      data));
  MeshStreamReader reader;
  ASSERT_TRUE(reader.Load(objects.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
  MeshVertex first;
  MeshVertex second;
  ASSERT_TRUE(reader.HasWholeVertex());
  EXPECT_EQ(reader.ReadVertex(first), 0u);
  EXPECT_EQ(reader.GetBitReader().GetPos(), 48u);
  ASSERT_TRUE(reader.HasWholeVertex());
  EXPECT_EQ(reader.ReadVertex(second), 1u);
  EXPECT_FALSE(reader.HasWholeVertex());
  EXPECT_FLOAT_EQ(first.x, 100);
  EXPECT_FLOAT_EQ(first.y, 0);
  EXPECT_FLOAT_EQ(first.r, 1);
  EXPECT_NEAR(first.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(first.b, 0);
  EXPECT_FLOAT_EQ(second.x, 0);
  EXPECT_FLOAT_EQ(second.y, 100);
  EXPECT_FLOAT_EQ(second.g, 0);
  EXPECT_FLOAT_EQ(second.b, 1);

  // Flags of 2 bits: 42 bits of a vertex still take 6 bytes.
  BitWriter bits;
  for (int v = 0; v < 2; ++v) {
    bits.Put(v, 2);
    bits.Put(255, 8);
    bits.Put(v ? 255 : 0, 8);
    bits.Put(0, 24);
    bits.Align();
  }
  TextObjects packed(StreamObject(
      1,
      "/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 2 "
      "/Decode [0 100 0 100 0 1 0 1 0 1]",
      bits.Bytes()));
  MeshStreamReader narrow;
  ASSERT_TRUE(narrow.Load(packed.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
  EXPECT_EQ(narrow.ReadVertex(first), 0u);
  // The second flag shows the alignment: reading on from bit 42 would take 0 from the padding
  // instead of 1.
  EXPECT_EQ(narrow.ReadVertex(second), 1u);
  EXPECT_FLOAT_EQ(second.y, 100);
}

TEST_F(MeshShadingTest, LatticeRowsWithoutFlags) {
  // Four lattice vertices of 16-bit coordinates and 8-bit components.
  BitWriter bits;
  // The steps divide each range in three: 3 * 0x5555 is 0xFFFF and 3 * 85 is 255, so vertex v
  // decodes to x = v and r = v / 3. A vertex fills 56 bits, exactly 7 bytes, and needs no Align.
  for (int v = 0; v < 4; ++v) {
    bits.Put(v * 0x5555, 16);
    bits.Put(0xFFFF, 16);
    bits.Put(v * 85, 8);
    bits.Put(0, 16);
  }
  // Pairs of the row length asked for and the one reported. A row of 5 is more than the four
  // vertices present and a row of 1 cannot form a lattice; both report 0 although Load succeeds.
  for (const auto& c : std::vector<std::pair<int, int>>{{2, 2}, {4, 4}, {5, 0}, {1, 0}}) {
    SCOPED_TRACE("VerticesPerRow " + std::to_string(c.first));
    TextObjects objects(StreamObject(
        1,
        "/ShadingType 5 /VerticesPerRow " + std::to_string(c.first) +
            " /BitsPerCoordinate 16 /BitsPerComponent 8 /Decode [0 3 0 1 0 1 0 1 0 1]",
        bits.Bytes()));
    MeshStreamReader reader;
    ASSERT_TRUE(reader.Load(objects.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
    EXPECT_EQ(reader.GetVerticesPerRow(), c.second);
  }
  TextObjects objects(StreamObject(
      1, "/ShadingType 5 /VerticesPerRow 3 /BitsPerCoordinate 16 /BitsPerComponent 8 "
         "/Decode [0 3 0 1 0 1 0 1 0 1]",
      bits.Bytes()));
  MeshStreamReader reader;
  ASSERT_TRUE(reader.Load(objects.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
  MeshVertex row[3];
  ASSERT_TRUE(reader.ReadVertexRow(row, 3));
  for (int v = 0; v < 3; ++v) {
    EXPECT_FLOAT_EQ(row[v].x, static_cast<float>(v));
    EXPECT_FLOAT_EQ(row[v].y, 1);
    EXPECT_NEAR(row[v].r, v / 3.0f, 1e-6);
  }
  // One vertex is left: the next row is not whole.
  EXPECT_FALSE(reader.ReadVertexRow(row, 3));
}

TEST_F(MeshShadingTest, FunctionOutputsFollowEachOther) {
  // Three functions of one output each: t, 1 - t, and a constant 0.25.
  TextObjects objects(
      StreamObject(1,
                   "/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 "
                   "/Decode [0 1 0 1 0 1]",
                   std::string("\x00\x00\x00\xCC", 4)) +
      "2 0 obj << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> endobj\n"
      "3 0 obj << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> endobj\n"
      "4 0 obj << /FunctionType 2 /Domain [0 1] /C0 [0.25] /C1 [0.25] /N 1 >> endobj\n");
  // Frees the functions even when an ASSERT leaves the test early. Being declared between objects
  // and reader, they are destroyed after the reader and before the objects they were loaded from.
  struct Functions {
    vz::PdfFunction* loaded[3] = {};
    ~Functions() {
      for (vz::PdfFunction* f : loaded) vz::Delete(f);
    }
  } functions;
  for (int i = 0; i < 3; ++i) {
    functions.loaded[i] = vz::PdfFunction::Load(objects.Holder()->GetIndirectObject(2 + i));
    ASSERT_NE(functions.loaded[i], nullptr);
  }
  MeshStreamReader reader;
  ASSERT_TRUE(reader.Load(objects.Holder()->GetIndirectObject(1), functions.loaded, 3, Rgb()));
  // With functions a vertex stores the single input t, not the three components of DeviceRGB, and
  // Decode has just one pair after x and y. Here t is 0xCC, and 204 / 255 = 0.8 gives the outputs
  // 0.8, 0.2 and 0.25.
  EXPECT_EQ(reader.CountComponents(), 1);
  MeshVertex vertex;
  reader.ReadVertex(vertex);
  EXPECT_NEAR(vertex.r, 0.8f, 1e-6);
  EXPECT_NEAR(vertex.g, 0.2f, 1e-6);
  EXPECT_NEAR(vertex.b, 0.25f, 1e-6);
}

TEST_F(MeshShadingTest, DictionariesThatCannotBeReadYieldNothing) {
  // Leaves out BitsPerFlag on purpose: enough for type 5, while types 4 and 6 must be refused
  // without it. Five Decode pairs serve x, y and three colour components.
  const std::string good =
      "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 1 0 1 0 1 0 1 0 1]";
  struct Case {
    const char* what;
    int type;
    std::string entries;
  } cases[] = {
      {"no BitsPerCoordinate", 4, "/BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]"},
      {"BitsPerCoordinate 33", 4, "/BitsPerCoordinate 33 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]"},
      {"BitsPerCoordinate -8", 6, "/BitsPerCoordinate -8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]"},
      {"BitsPerComponent 0", 4, "/BitsPerCoordinate 8 /BitsPerComponent 0 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]"},
      {"BitsPerComponent 64", 7, "/BitsPerCoordinate 8 /BitsPerComponent 64 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1]"},
      {"no BitsPerFlag for type 4", 4, good},
      {"no BitsPerFlag for type 6", 6, good},
      {"BitsPerFlag 4000000000", 4, good + " /BitsPerFlag 4000000000"},
      {"Decode too short", 4, "/BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1]"},
      {"Decode too long", 5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 1 0 1 0 1 0 1 0 1 0 1]"},
      {"Decode not numbers", 5, "/BitsPerCoordinate 8 /BitsPerComponent 8 /Decode [0 1 0 1 0 1 0 1 0 /One]"},
      {"no Decode", 5, "/BitsPerCoordinate 8 /BitsPerComponent 8"},
  };
  // Enough bytes for several vertices, so a refusal comes from the dictionary and not from short
  // data.
  const std::string data(64, '\x7F');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string entries = "/ShadingType " + std::to_string(c.type) + " " + c.entries;
    TextObjects objects(StreamObject(1, entries, data));
    MeshStreamReader reader;
    EXPECT_FALSE(reader.Load(objects.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
    EXPECT_FALSE(reader.HasWholeVertex());
    EXPECT_FALSE(reader.HasWholePatch());
    // The zero rectangle, mapped.
    EXPECT_EQ(Box(entries, data, c.type, Matrix{1, 0, 0, 1, 3, 4}), (FloatRect{3, 3, 4, 4}));
  }
  // Type 5 needs no flags; a dictionary that is no stream has no data; more
  // colour components than a mesh holds.
  EXPECT_FALSE(Box("/ShadingType 5 " + good, data, 5).IsAllZero());
  TextObjects dict("1 0 obj << /ShadingType 4 " + good + " /BitsPerFlag 8 >> endobj\n");
  MeshStreamReader reader;
  EXPECT_FALSE(reader.Load(dict.Holder()->GetIndirectObject(1), nullptr, 0, Rgb()));
  EXPECT_FALSE(reader.Load(nullptr, nullptr, 0, Rgb()));
  // Decode has 11 pairs, two for the coordinates and nine for the components, so it fits the
  // colour space and only the number of components is left to refuse.
  TextObjects nine(StreamObject(1, "/ShadingType 4 /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1]", data) +
                   "2 0 obj [/DeviceN [/A /B /C /D /E /F /G /H /I] /DeviceGray 3 0 R] endobj\n"
                   "3 0 obj << /FunctionType 2 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /C0 [0] /C1 [1] /N 1 >> endobj\n");
  vz::ColorSpace* deviceN = vz::LoadColorSpace(nullptr, nine.Holder()->GetIndirectObject(2));
  ASSERT_NE(deviceN, nullptr);
  EXPECT_EQ(deviceN->CountComponents(), 9);
  EXPECT_FALSE(reader.Load(nine.Holder()->GetIndirectObject(1), nullptr, 0, deviceN));
  // The test holds this colour space itself and gives it back only after the last Load that was
  // passed it.
  vz::ReleaseColorSpace(deviceN);
  // A shading type the box is not for.
  EXPECT_TRUE(Box("/ShadingType 4 " + good + " /BitsPerFlag 8", data, 2).IsAllZero());
}

}  // namespace
}  // namespace vz_test
