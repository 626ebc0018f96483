/*
 * Opens and closes the document and switches pages, keeping all state in g_viewer.
 * ViewerOpenDocument closes the old document, then sets up file access, parser, page count and
 * bookmark tree; ViewerGotoPage needs that document, loads one page from it and brings the
 * geometry up to date. Both run inside a frame, so a failed allocation abandons the work and
 * closes the document.
 */
#include "engine/core/base/byte_string.h"
#include "engine/core/base/memory.h"
#include "engine/core/parser/bookmarks.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/page/page.h"
#include "viewer/entry_frame.h"
#include "viewer/host_file_access.h"
#include "viewer/viewer.h"
#include "viewer/viewer_internal.h"
#include "viewer/viewer_state.h"

using vz::g_viewer;

namespace vz {

int32_t PointsOf(float size) {
  // Negated so that NaN gives 0 too.
  if (!(size > 0)) return 0;
  // Tested before the cast, because converting a float beyond the int32_t range is undefined.
  // Smaller sizes are cut, not rounded: 595.9 gives 595.
  if (size >= static_cast<float>(kMaxPagePoints)) return kMaxPagePoints;
  return static_cast<int32_t>(size);
}

}  // namespace vz

// The parser's load codes pass through as they are.
static_assert(int{ViewerOpenOk} == int{vz::kLoadOk} &&
                  int{ViewerOpenDamaged} == int{vz::kLoadFormatError} &&
                  int{ViewerOpenPasswordRefused} == int{vz::kLoadPasswordError} &&
                  int{ViewerOpenUnsupportedSecurity} == int{vz::kLoadSecurityError},
              "open results are the parser's load codes");

extern "C" int32_t ViewerOpenDocument(const char* password, int32_t length) {
  return vz::RunFramed(int32_t{ViewerOpenOutOfMemory}, [password, length]() -> int32_t {
    ViewerCloseDocument();
    if (!g_viewer.fileAccess) g_viewer.fileAccess = vz::New<vz::HostFileAccess>();
    g_viewer.parser = vz::New<vz::DocumentParser>();
    // Only without the host's allocator can these be null.
    if (!g_viewer.fileAccess || !g_viewer.parser) return ViewerOpenOutOfMemory;
    // The password has to be set before LoadDocument, which needs it to open an encrypted file.
    if (password && length > 0) g_viewer.parser->SetPassword(vz::ByteString(password, length));
    const int32_t code = g_viewer.parser->LoadDocument(g_viewer.fileAccess);
    // The parser stays in g_viewer until the next close, while document is null and pageCount is 0
    // from the close above.
    if (code != vz::kLoadOk) return code;
    g_viewer.document = g_viewer.parser->GetDocument();
    if (!g_viewer.document) return ViewerOpenOk;
    const int32_t count = g_viewer.document->CountPages();
    g_viewer.pageCount = count > 0 ? count : 0;
    g_viewer.bookmarkTree = vz::New<vz::BookmarkTree>();
    if (g_viewer.bookmarkTree) g_viewer.bookmarkTree->document = g_viewer.document;
    return ViewerOpenOk;
  });
}

extern "C" void ViewerCloseDocument(void) {
  // Content parser before page before parser.
  using vz::ReleaseGroup;
  static const ReleaseGroup kGroups[] = {
      ReleaseGroup::ContentParser, ReleaseGroup::MainRender,    ReleaseGroup::MinimapRender,
      ReleaseGroup::Page,          ReleaseGroup::Parser,        ReleaseGroup::ScratchImages,
      ReleaseGroup::ScreenImages,  ReleaseGroup::RenderedImage, ReleaseGroup::RenderedBitmap};
  for (ReleaseGroup group : kGroups) vz::ReleaseRenderGroup(group);
  vz::Delete(g_viewer.bookmarkTree);
  g_viewer.bookmarkTree = nullptr;
  g_viewer.document = nullptr;

  // View size, resolution and zoom mode are not among these resets, so they carry over to the next
  // document.
  g_viewer.dirtyRect = vz::IntRect();
  g_viewer.pageIndex = 0;
  g_viewer.pageWidthPt = 0;
  g_viewer.pageHeightPt = 0;
  g_viewer.pageCount = 0;
  g_viewer.scrollX = 0;
  g_viewer.scrollY = 0;
  g_viewer.rotation = 0;
  g_viewer.fullRenderRequested = 0;
  g_viewer.renderStart = 0;
  g_viewer.lastRenderDuration = 0;
  g_viewer.minimapRenderPending = 1;
  g_viewer.progressiveShowInterval = vz::kDefaultProgressiveShowInterval;
}

extern "C" void ViewerGotoPage(int32_t index) {
  vz::RunFramed([index] {
    g_viewer.showPartial = 1;
    g_viewer.minimapRenderPending = 1;
    // Without a document only the two flags above change.
    if (!g_viewer.document) return;
    // The old page's parse, renders and images.
    using vz::ReleaseGroup;
    // Unlike in ViewerCloseDocument, the parser is not in this list: the document stays open and
    // the new page is loaded from it.
    static const ReleaseGroup kGroups[] = {
        ReleaseGroup::ContentParser, ReleaseGroup::MainRender,   ReleaseGroup::MinimapRender,
        ReleaseGroup::Page,          ReleaseGroup::ScreenImages, ReleaseGroup::RenderedImage,
        ReleaseGroup::RenderedBitmap};
    for (ReleaseGroup group : kGroups) vz::ReleaseRenderGroup(group);

    // An index out of range goes to the first page: with 5 pages, both -1 and 5 give 0.
    g_viewer.pageIndex = (index < 0 || index >= g_viewer.pageCount) ? 0 : index;
    g_viewer.page = vz::New<vz::Page>();
    if (!g_viewer.page) return;
    g_viewer.page->Load(g_viewer.document, g_viewer.document->GetPageDict(g_viewer.pageIndex),
                        true);
    g_viewer.pageWidthPt = vz::PointsOf(g_viewer.page->GetPageWidth());
    g_viewer.pageHeightPt = vz::PointsOf(g_viewer.page->GetPageHeight());

    // Each step feeds the next: the fit sets the zoom, the zoom the pixel size, and that the
    // scroll limits to which the old scroll is then clamped. In Percent mode the first step does
    // nothing, so the others cannot be left to it.
    vz::ReapplyZoomMode();
    vz::ComputePagePixelSize();
    vz::ComputeScrollLimits();
    vz::ScrollToInternal(g_viewer.scrollX, g_viewer.scrollY);
  });
}
