// pdfprobe FILE [--password TEXT] [--outline] [--pages] [--streams] [--fonts]
//              [--objects PAGE [--pause-every-block]] [--resources PAGE]
//              [--image OBJNUM --out FILE.pnm]
//              [--render PAGE [--dpi D] --out FILE.png]
//
// Opens FILE through the engine and prints, one item per line:
//   result <load result code>
//   pages <page count>                       (when the document loaded)
//   outline <depth> <page index or -1> <title as UTF-8>     (--outline)
//   page <index> <width> <height> <quarter turns>                (--pages)
//   stream <object number> <decoded size> <md5 of the decoded bytes>
//   stream <object number> error                            (--streams)
//   font ... and code ... lines, see fonts_listing.h              (--fonts)
//   objects ... and one line per page object of page PAGE (1-based), see
//   objects_listing.h; with --pause-every-block the parse pauses after every
//   block of content                                        (--objects PAGE)
//   the resources of page PAGE (1-based), see resources_listing.h
//                                                        (--resources PAGE)
//   image ... line, and the image written as PNM, see image_dump.h (--image)
//   the text of page PAGE (1-based), one line per text object, see
//   text_listing.h                                             (--text PAGE)
//   render <page index> <width> <height>                         (--render)
// --render draws page PAGE (0-based, as --pages) at D DPI (default 72) on
// white, its /Rotate applied, and writes it to FILE.png.
// Exit status 0 when the document loaded, 1 otherwise.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/base/module_manager.h"
#include "engine/core/base/wide_string.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/crypto/md5.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/cmap_packs.h"
#include "engine/render/engine_init.h"
#include "tools/pdfprobe/fonts_listing.h"
#include "tools/pdfprobe/image_dump.h"
#include "tools/pdfprobe/objects_listing.h"
#include "tools/pdfprobe/page_render.h"
#include "tools/pdfprobe/pages_listing.h"
#include "tools/pdfprobe/resources_listing.h"
#include "tools/pdfprobe/text_listing.h"
#include "tools/support/disk_file_access.h"

namespace {

struct OutlinePrinter {
  vz::Document* document;
};

void PrintBookmark(void* context, vz::Bookmark item, int32_t depth) {
  vz::Document* document = static_cast<OutlinePrinter*>(context)->document;
  vz::Dest dest = item.GetDest(document);
  if (dest.IsNull()) dest = item.GetAction().GetDest(document);
  const int32_t page = dest.IsNull() ? -1 : dest.GetPageIndex(document);
  const vz::ByteString title = item.GetTitle().ToUtf8();
  std::printf("outline %d %d %s\n", depth, page, title.c_str());
}

void PrintStreams(vz::DocumentParser& parser, vz::Document* document) {
  const int32_t last = parser.GetLastObjNum();
  for (int32_t n = 1; n <= last; ++n) {
    if (parser.GetObjectType(static_cast<uint32_t>(n)) == vz::kXRefFree) continue;
    vz::PdfObject* object = document->GetIndirectObject(static_cast<uint32_t>(n));
    if (!object || !object->IsStream()) continue;
    vz::StreamAccess access;
    if (!access.LoadAllData(object)) {
      std::printf("stream %d error\n", n);
      continue;
    }
    uint8_t digest[16];
    vz::Md5Digest(access.GetData(), access.GetSize(), digest);
    std::printf("stream %d %u ", n, access.GetSize());
    for (uint8_t byte : digest) std::printf("%02x", byte);
    std::printf("\n");
  }
}

// A whole number 0 .. 2^31 - 1 in decimal.
bool ParseCount(const char* text, int32_t& value) {
  if (!*text) return false;
  int64_t parsed = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return false;
    parsed = parsed * 10 + (*c - '0');
    if (parsed > INT32_MAX) return false;
  }
  value = static_cast<int32_t>(parsed);
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: pdfprobe FILE [--password TEXT] [--outline] [--pages] [--streams] [--fonts]\n"
               "                [--objects PAGE [--pause-every-block]] [--text PAGE]\n"
               "                [--image OBJNUM --out FILE.pnm]\n"
               "                [--render PAGE [--dpi D] --out FILE.png]\n"
               "                [--resources PAGE]\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  vz::InstallStreamCodecs();
  const char* path = nullptr;
  std::string password;
  bool outline = false;
  bool pages = false;
  bool streams = false;
  bool fonts = false;
  int32_t objectsPage = 0;
  ObjectsParseMode objectsMode = ObjectsParseMode::Whole;
  int32_t resourcesPage = 0;
  int32_t textPage = 0;
  long imageObject = 0;
  int32_t renderPage = -1;
  int32_t dpi = 72;
  // The file that --image or --render writes.
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--password") == 0) {
      if (++i >= argc) return Usage();
      password = argv[i];
    } else if (std::strcmp(argv[i], "--outline") == 0) {
      outline = true;
    } else if (std::strcmp(argv[i], "--pages") == 0) {
      pages = true;
    } else if (std::strcmp(argv[i], "--streams") == 0) {
      streams = true;
    } else if (std::strcmp(argv[i], "--fonts") == 0) {
      fonts = true;
    } else if (std::strcmp(argv[i], "--objects") == 0) {
      if (++i >= argc || (objectsPage = std::atoi(argv[i])) < 1) return Usage();
    } else if (std::strcmp(argv[i], "--text") == 0) {
      if (++i >= argc || (textPage = std::atoi(argv[i])) < 1) return Usage();
    } else if (std::strcmp(argv[i], "--pause-every-block") == 0) {
      objectsMode = ObjectsParseMode::PauseEveryBlock;
    } else if (std::strcmp(argv[i], "--resources") == 0) {
      if (++i >= argc || (resourcesPage = std::atoi(argv[i])) < 1) return Usage();
    } else if (std::strcmp(argv[i], "--image") == 0) {
      if (++i >= argc) return Usage();
      imageObject = std::strtol(argv[i], nullptr, 10);
      if (imageObject <= 0) return Usage();
    } else if (std::strcmp(argv[i], "--render") == 0) {
      if (++i >= argc || !ParseCount(argv[i], renderPage)) return Usage();
    } else if (std::strcmp(argv[i], "--dpi") == 0) {
      if (++i >= argc || !ParseCount(argv[i], dpi) || dpi < 1 || dpi > 2400) return Usage();
    } else if (std::strcmp(argv[i], "--out") == 0) {
      if (++i >= argc) return Usage();
      out = argv[i];
    } else if (!path) {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  const bool writes = imageObject != 0 || renderPage >= 0;
  if (!path || writes != (out != nullptr) || (imageObject != 0 && renderPage >= 0)) return Usage();

  // The file is read where it lies, as the viewer reads through its host.
  vz::DiskFileAccess* file = vz::DiskFileAccess::Open(path);
  if (!file) {
    std::fprintf(stderr, "pdfprobe: cannot read %s\n", path);
    return 1;
  }
  vz::CreateModuleManager();
  // As in the application's start-up: the engine's modules (fonts without a
  // program draw with the system's), and the predefined CJK CMaps.
  vz::InstallDefaultModules(vz::GetModuleManager());
  vz::RegisterGB1CMapPack();
  vz::RegisterCNS1CMapPack();
  vz::RegisterJapan1CMapPack();
  vz::RegisterKorea1CMapPack();

  int32_t result = vz::kLoadFormatError;
  {
    vz::DocumentParser parser;
    if (!password.empty())
      parser.SetPassword(vz::ByteString(password.data(), static_cast<int32_t>(password.size())));
    result = parser.LoadDocument(file);
    std::printf("result %d\n", result);
    vz::Document* document = parser.GetDocument();
    if (result == vz::kLoadOk && document) {
      std::printf("pages %d\n", document->CountPages());
      if (outline) {
        OutlinePrinter printer{document};
        vz::WalkBookmarks(vz::BookmarkTree{document}, PrintBookmark, &printer);
      }
      if (pages) PrintPagesListing(document, stdout);
      if (streams) PrintStreams(parser, document);
      if (fonts) PrintFontsListing(document, stdout);
      if (objectsPage > 0 && !PrintObjectsListing(document, objectsPage - 1, objectsMode, stdout)) {
        std::fprintf(stderr, "pdfprobe: no page %d\n", objectsPage);
      }
      if (resourcesPage > 0 && !PrintResourcesListing(document, resourcesPage - 1, stdout)) {
        std::fprintf(stderr, "pdfprobe: no page %d\n", resourcesPage);
      }
      if (textPage > 0 && !PrintTextListing(document, textPage - 1, stdout))
        std::fprintf(stderr, "pdfprobe: no page %d\n", textPage);
      if (imageObject &&
          !WriteImageDump(document, static_cast<uint32_t>(imageObject), out, stdout)) {
        result = vz::kLoadFormatError;
      }
      if (renderPage >= 0 && !RenderPageToPng(document, renderPage, dpi, out)) {
        result = vz::kLoadFormatError;
      }
    }
  }
  vz::DestroyModuleManager(vz::GetModuleManager());
  return result == vz::kLoadOk ? 0 : 1;
}
