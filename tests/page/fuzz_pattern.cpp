// libFuzzer target for patterns, shadings and mesh data (built and run by
// tools/fuzz.sh). The input is the entries of a dictionary in PDF syntax,
// optionally followed by a line "%%DATA" and the bytes of a stream. Object 4 of
// a small file is that stream; object 5 is a shading pattern over it. Object 4
// is loaded as a pattern and as the shading of an sh operator, object 5 as a
// pattern; a mesh shading's box is computed and every vertex, row and patch
// read as the drawers read them.
//
// fuzz-seeds: tests/data/page/pattern_seeds

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/parser/document.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/mesh_bbox.h"
#include "engine/page/mesh_stream_reader.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/tiling_pattern.h"
#include "tests/support/fuzz_input.h"
#include "tests/support/small_pdf.h"

namespace {

constexpr char kDataMark[] = "\n%%DATA\n";
// Lattice rows read at most this wide, as a drawer keeps two of them.
constexpr int32_t kMaxRowVertices = 4096;

float g_sink = 0;

void Sink(const vz::MeshVertex& v) { g_sink += v.x + v.y + v.r + v.g + v.b; }

// Reads the mesh the way the shading drawers do.
void ReadMesh(vz::ShadingPattern* shading) {
  const int32_t type = shading->GetShadingType();
  if (type < 4 || type > 7) return;
  const vz::PdfFunction* const* functions = shading->GetFunctions();
  const vz::FloatRect box =
      vz::GetMeshBBox(shading->GetShadingObject(), type, vz::Matrix{2, 0, 0, -2, 1, 1}, functions,
                      shading->CountFunctions(), shading->GetColorSpace());
  g_sink += box.left + box.right + box.bottom + box.top;

  vz::MeshStreamReader reader;
  if (!reader.Load(shading->GetShadingObject(), functions, shading->CountFunctions(),
                   shading->GetColorSpace()))
    return;
  if (type == 4) {
    vz::MeshVertex vertex;
    while (reader.HasWholeVertex()) {
      reader.ReadVertex(vertex);
      Sink(vertex);
    }
  } else if (type == 5) {
    const int32_t perRow = reader.GetVerticesPerRow();
    if (perRow < 2 || perRow > kMaxRowVertices) return;
    vz::MeshVertex* row =
        static_cast<vz::MeshVertex*>(vz::MemAllocArray(perRow, sizeof(vz::MeshVertex)));
    if (!row) return;
    while (reader.ReadVertexRow(row, perRow)) Sink(row[perRow - 1]);
    vz::MemFree(row);
  } else {
    while (reader.HasWholePatch()) {
      const uint32_t flag = reader.GetFlag();
      float x = 0;
      float y = 0;
      for (int32_t i = 0; i < reader.GetPatchPoints(flag); ++i) reader.GetCoords(x, y);
      vz::MeshVertex vertex;
      for (int32_t i = flag ? 2 : 0; i < 4; ++i) reader.GetColor(vertex.r, vertex.g, vertex.b);
      Sink(vertex);
      g_sink += x + y;
    }
  }
}

void Exercise(vz::Pattern* pattern) {
  if (!pattern) return;
  if (pattern->GetPatternType() == vz::Pattern::kTilingPattern) {
    auto* tiling = static_cast<vz::TilingPattern*>(pattern);
    if (tiling->Load()) g_sink += tiling->GetXStep() + tiling->GetYStep();
    return;
  }
  auto* shading = static_cast<vz::ShadingPattern*>(pattern);
  if (shading->Load()) ReadMesh(shading);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!vz_test::PageEngineReady()) return 0;
  const vz_test::SplitInput input(data, size, kDataMark);
  const vz_test::LoadedPdf pdf(vz_test::PagesPdf(
      {""}, {{4, vz_test::StreamBody(input.head, input.tail)},
             {5, "<< /PatternType 2 /Shading 4 0 R /Matrix [1 0 0 1 0 0] >>"}}));
  vz::Document* document = pdf.result == vz::kLoadOk ? pdf.doc() : nullptr;
  vz::DocPageData* pageData = document ? vz::GetDocPageData(document) : nullptr;
  if (!document || !pageData) return 0;
  vz::PdfObject* stream = document->GetIndirectObject(4);
  Exercise(pageData->GetPattern(document, stream, false));
  Exercise(pageData->GetPattern(document, stream, true));
  Exercise(pageData->GetPattern(document, document->GetIndirectObject(5), false));
  return 0;
}
