// Every #include of the engine and the viewer core follows the layer order of
// the README: a folder may include its own files and those of the folders
// beneath it, never a folder above it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. The engine's own folder holds only the library's version. The
// platform's GDI stand-in takes the place of a system library: beneath everything.
const char* const kLayers[] = {
    "platform/gdi",      "engine/core/base",  "engine/core/container", "engine/core/geometry", "engine/core/objects",
    "engine/core/crypto", "engine/core/codec",    "engine/core/parser",   "engine/core/bitmap",
    "engine/data",        "engine/page",          "engine/render",        "engine",
    "viewer",
};

// The layer of a folder given relative to the tree, or -1 when it has none. A
// sub-folder belongs to the layer of its nearest listed parent (the engine's own
// folder counts only for itself).
int LayerOf(std::string folder) {
  const int count = static_cast<int>(sizeof(kLayers) / sizeof(kLayers[0]));
  for (bool exact = true;; exact = false) {
    for (int i = 0; i < count; ++i) {
      if (folder == kLayers[i] && (exact || folder != "engine")) return i;
    }
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos) return -1;
    folder.erase(slash);
  }
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Why file (relative to the tree) may not include target (as written between
// the quotes), or empty when it may. Targets outside the tree's own folders
// (library headers) are not ours to order.
std::string CheckInclude(const std::string& file, const std::string& target) {
  const int from = LayerOf(FolderOf(file));
  if (from < 0) return file + ": its folder has no place in the layer order";
  const size_t slash = target.find('/');
  if (slash == std::string::npos) return file + ": \"" + target + "\" is not a path from the tree's root";
  const std::string top = target.substr(0, slash);
  if (top != "engine" && top != "viewer" && top != "shell" && top != "platform" && top != "tests" &&
      top != "tools" && top != "bench") {
    return std::string();
  }
  const int to = LayerOf(FolderOf(target));
  if (to < 0) return file + " includes " + target + ", which has no place in the layer order";
  if (to > from) return file + " includes " + target + " from a higher layer";
  return std::string();
}

// Every violation in the engine, viewer and GDI stand-in folders under root.
std::vector<std::string> CheckTree(const fs::path& root) {
  std::vector<std::string> problems;
  for (const char* top : {"engine", "viewer", "platform/gdi"}) {
    if (!fs::exists(root / top)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".c")) {
        continue;
      }
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line.compare(hash, 1, "#") != 0) continue;
        const size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
        const size_t open = line.find('"', word);
        if (open == std::string::npos) continue;  // <library header>
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string problem = CheckInclude(file, line.substr(open + 1, close - open - 1));
        if (!problem.empty()) problems.push_back(problem);
      }
    }
  }
  return problems;
}

TEST(IncludeOrder, RulesForOneInclude) {
  struct Case {
    const char* file;
    const char* target;
    bool allowed;
  } cases[] = {
      {"engine/core/objects/pdf_stream.cpp", "engine/core/objects/pdf_stream.h", true},
      {"engine/core/objects/stream_access.cpp", "engine/core/base/memory.h", true},
      {"engine/core/codec/stream_codecs.cpp", "engine/core/crypto/security_handler.h", true},
      {"engine/page/graphic_states.cpp", "engine/core/objects/pdf_array.h", true},
      {"engine/render/clip_region.h", "engine/page/page.h", true},
      {"engine/render/clip_region.h", "engine/core/bitmap/bitmap.h", true},
      {"viewer/documents.cpp", "engine/render/clip_region.h", true},
      {"engine/page/fonts/cid_font.cpp", "engine/page/page.h", true},
      {"engine/page/gdi_font_provider.h", "platform/gdi/gdi.h", true},
      {"platform/gdi/gdi_text.cpp", "engine/core/base/memory.h", false},
      {"engine/page/page.cpp", "platform/afx_gdi.h", false},
      // A lower layer reaching up.
      {"engine/core/objects/stream_services.cpp", "engine/core/codec/decode_filters.h", false},
      {"engine/core/objects/stream_services.cpp", "engine/core/crypto/security_handler.h", false},
      {"engine/core/bitmap/bitmap.cpp", "engine/render/clip_region.h", false},
      {"engine/core/crypto/security_handler.h", "engine/core/codec/stream_codecs.h", false},
      {"engine/core/base/memory.cpp", "engine/core/container/basic_array.h", false},
      {"engine/page/page.cpp", "engine/render/clip_region.h", false},
      {"engine/render/clip_region.cpp", "viewer/viewer.h", false},
      {"engine/core/parser/document.cpp", "tests/support/pdf_fixture.h", false},
      // Folders outside the order, and paths not from the root.
      {"engine/core/fonts/font.cpp", "engine/core/base/memory.h", false},
      {"engine/core/objects/pdf_array.cpp", "engine/core/shading/mesh.h", false},
      {"engine/core/objects/pdf_array.cpp", "engine/page/fonts/cid_font.h", false},
      {"engine/core/objects/pdf_array.cpp", "pdf_array.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckInclude(c.file, c.target).empty(), c.allowed) << c.file << " -> " << c.target;
  }
}

TEST(IncludeOrder, TreeScanFindsAnIncludeFromBelow) {
  const fs::path root = fs::temp_directory_path() / ("vz_include_order_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "engine/core/objects");
  fs::create_directories(root / "engine/render");
  std::ofstream(root / "engine/render/clip.h") << "#include \"engine/core/objects/low.h\"\n";
  std::ofstream(root / "engine/core/objects/low.h")
      << "#include <cstdint>\n// #include \"engine/render/clip.h\" in a comment is not an include\n";
  EXPECT_TRUE(CheckTree(root).empty());
  std::ofstream(root / "engine/core/objects/low.cpp") << "  #  include \"engine/render/clip.h\"\n";
  const std::vector<std::string> problems = CheckTree(root);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("engine/core/objects/low.cpp"), std::string::npos) << problems[0];
  fs::remove_all(root);
}

TEST(IncludeOrder, EngineAndViewerFollowTheOrder) {
  const fs::path root = VZ_SOURCE_DIR;
  ASSERT_TRUE(fs::exists(root / "engine/core/base/memory.h")) << root;
  for (const std::string& problem : CheckTree(root)) ADD_FAILURE() << problem;
}

}  // namespace
