// Text rendering over a zoom sweep: text-heavy corpus pages (simple fonts,
// embedded or not, and CID fonts) drawn into a 480 x 640 window at 25 % to
// 800 %, as the viewer draws its screen, the window's corner a little above
// and left of the page's first text. For each
// zoom it prints the glyphs drawn per second (characters of the text objects
// inside the window) in the first render, which rasterises the glyphs, and in
// the best of three more, which find them cached, and the glyph-cache memory:
// in use after the zoom's renders, and the most at any time during them.
//
// Usage: bench_text [corpus folder]  (default: $VZ_CORPUS_DIR, else the
// corpus beside the repository).

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/base/module_manager.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/container/ptr_list.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/content_parser.h"
#include "engine/page/page.h"
#include "engine/page/text_object.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/engine_init.h"
#include "engine/render/glyph_memory_budget.h"
#include "engine/render/progressive_renderer.h"
#include "engine/render/render_context.h"
#include "tests/support/corpus_manifest.h"
#include "tools/support/disk_file_access.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;

// Text-heavy pages: path in the corpus and the page (0-based).
struct Sample {
  const char* path;
  int page;
  const char* kind;
};
const Sample kSamples[] = {
    {"generated/ghostscript/bash-man.pdf", 3, "Type 1 (embedded)"},
    {"debian/asymptote-doc/asymptote.pdf", 10, "Type 1 (embedded)"},
    {"pypdf-sample-files/pdflatex-4-pages.pdf", 1, "Type 1 (embedded)"},
    {"openpreserve-format-corpus/text_only_fontsNotEmbedded.pdf", 0, "TrueType (not embedded)"},
    {"openpreserve-format-corpus/govdocs1/303226.pdf", 9, "Type 1 (not embedded, fitted)"},
    {"generated/tcpdf-examples/example_001.pdf", 0, "CID TrueType + Type 1"},
    {"debian/debian-history/project-history.ko.pdf", 2, "CID TrueType (Korean)"},
    {"generated/tcpdf-driver/tcpdf-cjk-cid0cs.pdf", 0, "CID (not embedded)"},
};
const int kZooms[] = {25, 50, 75, 100, 150, 200, 300, 400, 600, 800};

double NowMs() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct LoadedPage {
  vz::DocumentParser parser;
  vz::Page page;
  bool ok = false;
};

bool Load(LoadedPage& loaded, const std::string& path, int index) {
  vz::DiskFileAccess* access = vz::DiskFileAccess::Open(path.c_str());
  if (!access || loaded.parser.LoadDocument(access) != vz::kLoadOk) return false;
  vz::Document* document = loaded.parser.GetDocument();
  if (!document || index >= document->CountPages()) return false;
  loaded.page.Load(document, document->GetPageDict(index), true);
  vz::ContentParser parser;
  parser.Start(&loaded.page, nullptr, nullptr);
  return true;
}

// The first text object of the page.
const vz::PageObject* FirstText(vz::Page& page) {
  vz::Position position = page.GetObjectList().GetHeadPosition();
  while (position) {
    const vz::PageObject* object =
        static_cast<const vz::PageObject*>(page.GetObjectList().GetNext(position));
    if (object->GetKind() == vz::PageObjectKind::Text) return object;
  }
  return nullptr;
}

// The page at zoom (100 % = 96 DPI), its first text 16 pixels from the
// window's corner.
vz::Matrix PageToWindow(vz::Page& page, int zoom) {
  const float scale = 96.0f / 72 * zoom / 100;
  vz::Matrix matrix = page.GetPageMatrix();
  matrix.Concat(vz::Matrix{scale, 0, 0, -scale, 0, page.GetPageHeight() * scale});
  if (const vz::PageObject* text = FirstText(page)) {
    vz::FloatRect box = text->GetBBox();
    box.Transform(matrix);
    matrix.Translate(16 - box.left, 16 - box.bottom);
  }
  return matrix;
}

// Characters of the text objects whose boxes meet the window.
long CountGlyphs(vz::Page& page, const vz::Matrix& matrix) {
  long glyphs = 0;
  vz::Position position = page.GetObjectList().GetHeadPosition();
  while (position) {
    const vz::PageObject* object =
        static_cast<const vz::PageObject*>(page.GetObjectList().GetNext(position));
    if (object->GetKind() != vz::PageObjectKind::Text) continue;
    vz::FloatRect box = object->GetBBox();
    box.Transform(matrix);
    if (box.right < 0 || box.left > kWidth || box.top < 0 || box.bottom > kHeight) continue;
    const vz::TextObject* text = static_cast<const vz::TextObject*>(object);
    for (int32_t i = 0; i < text->GetCount(); ++i) glyphs += text->GetCode(i) >= 0;
  }
  return glyphs;
}

double PerSecond(long count, double ms) { return ms > 0 ? count * 1000.0 / ms : 0.0; }

double RenderMs(vz::Page& page, const vz::Matrix& matrix, vz::Bitmap& bitmap) {
  bitmap.Clear(0xFFFFFFFF);
  vz::BitmapDevice device;
  device.Attach(&bitmap);
  const double start = NowMs();
  vz::RenderContext context;
  context.InitForPage(&page, nullptr, 1);
  context.AppendLayer(&page, &matrix);
  vz::ProgressiveRenderer renderer;
  renderer.Start(&context, &device, nullptr);
  return NowMs() - start;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string corpus = argc > 1 ? argv[1] : vz_test::CorpusDir();
  vz::InstallStreamCodecs();
  vz::CreateModuleManager();
  vz::InstallDefaultModules(vz::GetModuleManager());
  vz::GlyphMemoryBudget* budget = vz::DefaultGlyphMemoryBudget();
  vz::Bitmap bitmap;
  if (!bitmap.Create(kWidth, kHeight, vz::BitmapFormat::Rgb32)) return 1;

  std::printf("glyph-cache limit %zu KB; window %d x %d\n", budget->GetLimit() / 1024, kWidth,
              kHeight);
  std::printf("%6s %8s %14s %14s %10s %10s\n", "zoom", "glyphs", "first glyphs/s",
              "cached glyphs/s", "cache KB", "peak KB");
  for (const Sample& sample : kSamples) {
    LoadedPage loaded;
    if (!Load(loaded, corpus + "/" + sample.path, sample.page)) {
      std::printf("%s: cannot open\n", sample.path);
      continue;
    }
    std::printf("%s p%d: %s\n", sample.path, sample.page + 1, sample.kind);
    for (int zoom : kZooms) {
      const vz::Matrix matrix = PageToWindow(loaded.page, zoom);
      const long glyphs = CountGlyphs(loaded.page, matrix);
      budget->ResetPeak();
      const double first = RenderMs(loaded.page, matrix, bitmap);
      double best = 1e30;
      for (int round = 0; round < 3; ++round) {
        const double ms = RenderMs(loaded.page, matrix, bitmap);
        if (ms < best) best = ms;
      }
      std::printf("%5d%% %8ld %14.0f %14.0f %10zu %10zu\n", zoom, glyphs, PerSecond(glyphs, first),
                  PerSecond(glyphs, best), budget->GetUsed() / 1024, budget->GetPeak() / 1024);
    }
  }
  return 0;
}
