// libFuzzer target for opening a document the way the viewer does (built and
// run by tools/fuzz.sh): the input is a whole PDF file. It is loaded without a
// password and, when that is refused, again with "user"; then the pages are
// counted, the first pages' dictionaries and pages loaded, the outline walked
// with its destinations and actions, and the first streams decoded.
//
// fuzz-seeds: tests/data/parser/fuzz_seeds tests/data/parser/damaged

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/base/module_manager.h"
#include "engine/core/base/wide_string.h"
#include "engine/core/codec/stream_codecs.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/page.h"

namespace {

// Work per input stays bounded by these.
constexpr int32_t kMaxPages = 20;
constexpr int32_t kMaxBookmarks = 200;
constexpr int32_t kMaxStreams = 50;
constexpr int32_t kMaxObjectsTried = 2000;
// A stream may legally decode to hundreds of megabytes (chained filters reach
// the decoders' bound from a few hundred bytes): decoding stops once this much
// has come out, so that one input cannot take minutes.
constexpr uint64_t kMaxDecodedTotal = 64u << 20;

uint32_t g_sink = 0;

struct OutlineVisit {
  vz::Document* document;
  int32_t visited;
};

void VisitBookmark(void* context, vz::Bookmark item, int32_t depth) {
  OutlineVisit* visit = static_cast<OutlineVisit*>(context);
  if (++visit->visited > kMaxBookmarks) return;
  const vz::WideString title = item.GetTitle();
  g_sink += static_cast<uint32_t>(title.GetLength() + depth);
  vz::Dest dest = item.GetDest(visit->document);
  const vz::Action action = item.GetAction();
  g_sink += static_cast<uint32_t>(action.GetType());
  if (dest.IsNull()) dest = action.GetDest(visit->document);
  if (!dest.IsNull()) g_sink += static_cast<uint32_t>(dest.GetPageIndex(visit->document));
}

void Exercise(vz::DocumentParser& parser) {
  vz::Document* document = parser.GetDocument();
  if (!document) return;
  const int32_t count = document->CountPages();
  for (int32_t index = 0; index < count && index < kMaxPages; ++index) {
    vz::PdfDictionary* dict = document->GetPageDict(index);
    vz::Page page;
    page.Load(document, dict, true);
    vz::Matrix matrix;
    page.GetDisplayMatrix(matrix, 0, 0, 240, 320, index);
    if (dict) g_sink += static_cast<uint32_t>(document->GetPageIndex(dict));
    g_sink += static_cast<uint32_t>(page.GetRotation());
  }
  if (document->GetPageDict(-1)) __builtin_trap();

  OutlineVisit visit{document, 0};
  vz::WalkBookmarks(vz::BookmarkTree{document}, VisitBookmark, &visit);

  const int32_t last = parser.GetLastObjNum();
  int32_t streams = 0;
  uint64_t decoded = 0;
  for (int32_t n = 1; n <= last && n <= kMaxObjectsTried && streams < kMaxStreams &&
                      decoded < kMaxDecodedTotal;
       ++n) {
    if (parser.GetObjectType(static_cast<uint32_t>(n)) == vz::kXRefFree) continue;
    vz::PdfObject* object = document->GetIndirectObject(static_cast<uint32_t>(n));
    if (!object || !object->IsStream()) continue;
    ++streams;
    vz::StreamAccess access;
    if (access.LoadAllData(object)) {
      const uint8_t* data = access.GetData();
      const uint32_t size = access.GetSize();
      decoded += size;
      // Every loaded byte is readable.
      if (data && size) g_sink += data[0] + data[size - 1];
      if (!data && size) __builtin_trap();
    }
    vz::StreamAccess raw;
    if (raw.LoadAllData(object, true) && raw.GetData() && raw.GetSize())
      g_sink += raw.GetData()[raw.GetSize() - 1];
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > UINT32_MAX) return 0;
  if (!vz::GetModuleManager()) vz::CreateModuleManager();
  vz::InstallStreamCodecs();
  // A copy of exactly the input, so that any read past it is caught.
  std::vector<uint8_t> bytes(input, input + size);
  static const char* const kPasswords[] = {"", "user"};
  for (const char* password : kPasswords) {
    vz::DocumentParser parser;
    if (password[0])
      parser.SetPassword(vz::ByteString(password, static_cast<int32_t>(std::strlen(password))));
    vz::MemoryFileAccess* file =
        vz::MemoryFileAccess::Create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!file) return 0;
    const int32_t result = parser.LoadDocument(file);
    if (result == vz::kLoadOk) Exercise(parser);
    parser.CloseParser();
    if (result != vz::kLoadPasswordError) break;
  }
  return 0;
}
