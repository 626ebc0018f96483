// Mesh shading data: free-form triangle meshes of 1,000,000 vertices and Coons
// patch meshes of 100,000 patches, bounded with GetMeshBBox and read whole
// (points and colours, as the drawers read them), colours straight in
// DeviceRGB or through a function. Best of five runs; prints millions of
// vertices (or patch points) per second.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/parser/document.h"
#include "engine/page/color_space.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/mesh_bbox.h"
#include "engine/page/mesh_stream_reader.h"
#include "engine/page/page_module.h"
#include "engine/page/shading_pattern.h"
#include "tests/support/small_pdf.h"

namespace {

using Clock = std::chrono::steady_clock;

// One case. For type 4 a record is a vertex, otherwise a patch; function selects colours given as
// a single parameter instead of three RGB components.
struct Mesh {
  const char* name;
  int type;
  bool function;
  int records;
};

// Random 16-bit coordinates and 8-bit components; patches after the first
// share an edge half of the time.
std::string MeshData(const Mesh& mesh, int components, int64_t& points) {
  // A fixed seed gives the same mesh each time, so figures from different runs compare.
  std::mt19937 random(7);
  std::string data;
  points = 0;
  // Writes the low 16 bits of a random number, high byte first as PDF sample data requires:
  // 0x12345678 gives 0x56, 0x78.
  auto put16 = [&] {
    const uint32_t v = random();
    data += static_cast<char>(v >> 8);
    data += static_cast<char>(v);
  };
  for (int r = 0; r < mesh.records; ++r) {
    // Type 4 vertices all carry flag 0, so every three form a separate triangle. The first patch
    // must be 0 too, having no earlier patch to share an edge with.
    const int flag = mesh.type == 4 ? 0 : (r == 0 ? 0 : static_cast<int>(random() % 2));
    data += static_cast<char>(flag);
    // A new patch stores 12 points; one that shares an edge takes 4 from its neighbour and stores
    // 8. The colours below follow suit, 4 or 2. An RGB patch is thus 1 + 48 + 12 = 61 bytes, or 1
    // + 32 + 6 = 39.
    const int count = mesh.type == 4 ? 1 : (flag ? 8 : 12);
    for (int i = 0; i < count; ++i) {
      put16();
      put16();
    }
    // Counts only stored points, so the rates do not include those taken over from a neighbour.
    points += count;
    const int colors = mesh.type == 4 ? 1 : (flag ? 2 : 4);
    for (int i = 0; i < colors * components; ++i) data += static_cast<char>(random());
  }
  return data;
}

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Run(const Mesh& mesh) {
  const int components = mesh.function ? 1 : 3;
  int64_t points = 0;
  const std::string data = MeshData(mesh, components, points);
  // These entries must match what MeshData writes: 8-bit flags, 16-bit coordinates, 8-bit
  // components, and one Decode pair for x, y and each component. The function blends linearly from
  // red to blue, so 0.5 gives (0.5, 0, 0.5).
  const std::string entries =
      "/ShadingType " + std::to_string(mesh.type) +
      " /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8" +
      (mesh.function ? " /Decode [0 1000 0 1000 0 1] /Function << /FunctionType 2 /Domain [0 1] "
                       "/C0 [1 0 0] /C1 [0 0 1] /N 1 >>"
                     : " /Decode [0 1000 0 1000 0 1 0 1 0 1]");
  const vz_test::LoadedPdf pdf(vz_test::PagesPdf({}, {{3, vz_test::StreamBody(entries, data)}}));
  if (pdf.result != vz::kLoadOk) {
    std::printf("%s: the file did not load\n", mesh.name);
    return;
  }
  vz::Document* document = pdf.doc();
  vz::PdfObject* stream = document->GetIndirectObject(3);
  vz::ShadingPattern shading(document, stream, true);
  // Must precede the timing, which takes the functions and colour space from the loaded shading.
  if (!shading.Load()) {
    std::printf("%s: the shading did not load\n", mesh.name);
    return;
  }
  double bestBox = 1e9;
  double bestRead = 1e9;
  float sink = 0;
  for (int run = 0; run < 5; ++run) {
    Clock::time_point start = Clock::now();
    const vz::FloatRect box =
        vz::GetMeshBBox(stream, mesh.type, vz::Matrix(), shading.GetFunctions(),
                        shading.CountFunctions(), shading.GetColorSpace());
    bestBox = std::min(bestBox, Seconds(start));
    sink += box.right;

    start = Clock::now();
    // A new reader each run starts again at the first record; its Load is part of the time read.
    vz::MeshStreamReader reader;
    reader.Load(stream, shading.GetFunctions(), shading.CountFunctions(), shading.GetColorSpace());
    vz::MeshVertex vertex;
    if (mesh.type == 4) {
      while (reader.HasWholeVertex()) {
        reader.ReadVertex(vertex);
        sink += vertex.r;
      }
    } else {
      while (reader.HasWholePatch()) {
        // The data is read in sequence, so the order must stay flag, points, colours. Each point
        // overwrites the last, since only the reading matters.
        const uint32_t flag = reader.GetFlag();
        for (int i = 0; i < reader.GetPatchPoints(flag); ++i) reader.GetCoords(vertex.x, vertex.y);
        // Starts at 2 for a shared edge, whose first two colours are not stored, and so reads the
        // 2 colours MeshData wrote instead of 4.
        for (int i = flag ? 2 : 0; i < 4; ++i) reader.GetColor(vertex.r, vertex.g, vertex.b);
        sink += vertex.x + vertex.r;
      }
    }
    bestRead = std::min(bestRead, Seconds(start));
  }
  // The last value, 1 or 0, is there to make use of sink, so the reads cannot be optimised away.
  std::printf("%-34s %8.1f MB  box %7.1f M points/s  read %7.1f M points/s  (%g)\n", mesh.name,
              data.size() / 1e6, points / bestBox / 1e6, points / bestRead / 1e6,
              sink > 0 ? 1.0 : 0.0);
}

}  // namespace

int main() {
  vz::CreateModuleManager();
  vz::InstallStreamCodecs();
  vz::CreatePageModule();
  const Mesh meshes[] = {
      {"type 4, 1,000,000 vertices, RGB", 4, false, 1000000},
      {"type 4, 1,000,000 vertices, function", 4, true, 1000000},
      {"type 6, 100,000 patches, RGB", 6, false, 100000},
      {"type 6, 100,000 patches, function", 6, true, 100000},
  };
  for (const Mesh& mesh : meshes) Run(mesh);
  // Comes after the loop because each Run has released its document by the time it returns.
  vz::DestroyModuleManager(vz::GetModuleManager());
  return 0;
}
