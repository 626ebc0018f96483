/*
 * Turns a pattern stream into a cell of page objects on the first successful Load and keeps it for
 * the life of the pattern.
 */
#include "engine/page/tiling_pattern.h"

#include <cmath>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_parser.h"

namespace vz {

TilingPattern::TilingPattern(Document* document, PdfObject* patternObject)
    : Pattern(document, patternObject, kTilingPattern) {}

TilingPattern::~TilingPattern() { Delete(form_); }

bool TilingPattern::Load() {
  if (form_) return true;
  PdfObject* direct = patternObject_ ? patternObject_->GetDirect() : nullptr;
  PdfStream* stream = direct ? direct->AsStream() : nullptr;
  const PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) return false;
  colored_ = dict->GetInteger("PaintType") == 1 ? 1 : 0;
  // Steps may be negative in the file; only their size is kept, so -20 becomes 20.
  xStep_ = std::fabs(dict->GetNumber("XStep"));
  yStep_ = std::fabs(dict->GetNumber("YStep"));
  // No parent resources: a cell names only what its own Resources hold.
  OwnedNew<FormContent> form(New<FormContent>(document_, nullptr, stream));
  if (!form) return false;
  ParseFormContent(form.Get(), nullptr, nullptr);
  bbox_ = dict->GetRect("BBox");
  // Stored last: form_ marks the pattern as loaded, so a failure before this point leaves Load
  // free to try again.
  form_ = form.Release();
  return true;
}

}  // namespace vz
