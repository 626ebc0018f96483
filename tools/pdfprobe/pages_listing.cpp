#include "tools/pdfprobe/pages_listing.h"

#include "engine/core/parser/document.h"
#include "engine/page/page.h"

void PrintPagesListing(vz::Document* document, std::FILE* out) {
  if (!document) return;
  const int32_t count = document->CountPages();
  for (int32_t index = 0; index < count; ++index) {
    vz::Page page;
    page.Load(document, document->GetPageDict(index), false);
    std::fprintf(out, "page %d %g %g %d\n", index, static_cast<double>(page.GetPageWidth()),
                 static_cast<double>(page.GetPageHeight()), page.GetRotation());
  }
}
