/*
 * Drives the content interpreter over a page's streams block by block, and over a form's stream in
 * a single loop. Start prepares the interpreter and enters Continue, which opens one reader per
 * stream, feeds its blocks and moves on when a block comes back short. One interpreter serves all
 * the page's streams, so graphics state carries over from one to the next. The stream index,
 * reader and interpreter are members, which is what lets a paused parse resume. EndParse frees the
 * reader and interpreter and marks the page parsed, whether the content ended or broke off.
 */
#include "engine/page/content_parser.h"

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/codec/filtered_stream.h"
#include "engine/core/container/ptr_list.h"
#include "engine/core/geometry/numbers.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/content_holder.h"
#include "engine/page/page.h"
#include "engine/page/page_object.h"
#include "engine/page/path_data.h"

namespace vz {

namespace {

// Nulling the pointer matters: Continue takes a null reader_ as the sign to open the next stream.
void DeleteReader(FilteredStreamReader*& reader) {
  Delete(reader);
  reader = nullptr;
}

}  // namespace

ContentParser::~ContentParser() {
  Delete(interpreter_);
  Delete(reader_);
}

ProgressiveStatus ContentParser::Start(Page* page, PauseHandler* pause,
                                       const ParseOptions* options) {
  // A refusal leaves the page's parse state alone, but the Failed status makes later Continue
  // calls return at once.
  if (status_ != ProgressiveStatus::Ready || !page || !page->GetDocument() ||
      !page->GetContentDict() || page->GetParseState() != kPageNotParsed) {
    status_ = ProgressiveStatus::Failed;
    return status_;
  }
  page_ = page;
  options_ = options;
  page->SetParseState(kPageParsing);
  PdfObject* contents = page->GetContentDict()->GetElementValue("Contents");
  if (contents && contents->IsStream()) {
    streamCount_ = 1;
  } else if (contents && contents->IsArray()) {
    streamCount_ = contents->AsArray()->GetCount();
  } else {
    status_ = ProgressiveStatus::Done;
    page->SetParseState(kPageParsed);
    return status_;
  }
  status_ = ProgressiveStatus::ToBeContinued;
  stage_ = kReadingStreams;
  streamIndex_ = 0;
  interpreter_ = New<ContentInterpreter>();
  const FloatRect pageBox = page->GetPageBox();
  if (!interpreter_ ||
      !interpreter_->Start(page->GetDocument(), page->GetPageResources(), nullptr, page,
                           page->GetPageResources(), &pageBox, options, nullptr)) {
    // Failing to set up ends as Done, not Failed, and the page counts as parsed, so another
    // parser's Start on it is refused.
    EndParse();
    return status_;
  }
  // No initial states were passed, so the colours are still unset. Page content starts from the
  // defaults, while ParseFormContent leaves them unset for forms.
  if (ColorState* colors = interpreter_->GetCurrentStates()->colorState.GetModify()) {
    colors->SetDefaults();
  }
  return Continue(pause);
}

// Contents is looked up again on each call and an array entry may not be a stream, so null can
// come back for an index below streamCount_. Continue then skips that index.
PdfStream* ContentParser::GetContentStream(int32_t index) const {
  PdfObject* contents = page_->GetContentDict()->GetElementValue("Contents");
  if (!contents) return nullptr;
  if (contents->IsStream()) return index == 0 ? contents->AsStream() : nullptr;
  PdfArray* array = contents->AsArray();
  return array ? array->GetStream(index) : nullptr;
}

void ContentParser::EndParse() {
  DeleteReader(reader_);
  Delete(interpreter_);
  interpreter_ = nullptr;
  status_ = ProgressiveStatus::Done;
  page_->SetParseState(kPageParsed);
}

ProgressiveStatus ContentParser::Continue(PauseHandler* pause) {
  if (status_ != ProgressiveStatus::ToBeContinued) return status_;
  while (true) {
    // A reader that is still open belongs to a stream interrupted by a pause, and reading goes on
    // from where it stood.
    if (!reader_) {
      if (streamIndex_ >= streamCount_) {
        stage_ = kStreamsRead;
        Delete(interpreter_);
        interpreter_ = nullptr;
        // Only content read to its end gets here; when the interpreter stops early, the objects
        // keep their clips.
        CleanUpClips();
        EndParse();
        return status_;
      }
      PdfStream* stream = GetContentStream(streamIndex_);
      if (!stream) {
        ++streamIndex_;
        continue;
      }
      reader_ = FilteredStreamReader::Create(stream);
      if (!reader_) {
        ++streamIndex_;
        continue;
      }
    }
    const uint32_t n =
        FilteredStreamReader::ReadBlock(reader_, interpreter_->GetReadChunk(), kBlockSize);
    interpreter_->FeedContent(interpreter_->GetReadChunk(), static_cast<int32_t>(n));
    if (interpreter_->IsStopped()) {
      // Broken content: the objects made so far stay, nothing more is read.
      EndParse();
      return status_;
    }
    // A short block marks the end of the stream. A stream of 40960 decoded bytes gives two full
    // blocks of 20480 and then an empty one, which ends it.
    if (n < kBlockSize) {
      interpreter_->FinishContent();
      ++streamIndex_;
      DeleteReader(reader_);
    }
    // Asked only after a block has been fed, so each call that finds a readable stream makes
    // progress even if the handler always wants to pause.
    if (pause && pause->NeedToPauseNow()) return status_;
  }
}

void ContentParser::CleanUpClips() {
  PtrList& objects = page_->GetObjectList();
  Position position = objects.GetHeadPosition();
  while (position) {
    PageObject* object = static_cast<PageObject*>(objects.GetNext(position));
    const ClipPathState* clip = object->clipPath.Get();
    // A clip of several paths or with text is kept, since one rectangle test cannot show that it
    // has no effect.
    if (!clip || clip->GetPathCount() != 1 || clip->GetTextCount() != 0) continue;
    if (object->GetKind() == PageObjectKind::Shading) continue;
    const PathRef& path = clip->GetPath(0);
    if (path.IsNull() || !path->IsRect()) continue;
    // Points 0 and 2 are opposite corners. For "100 50 -20 10 re" they are (100, 50) and (80, 60),
    // so Normalize has to put the x values in order before the containment test.
    FloatRect rect{path->GetPointX(0), path->GetPointX(2), path->GetPointY(0),
                   path->GetPointY(2)};
    rect.Normalize();
    if (rect.Contains(object->GetBBox())) object->clipPath.SetNull();
  }
}

bool ParseFormContent(FormContent* form, Type3GlyphMetrics* type3, const ParseOptions* options,
                      ContentInterpreter* parent) {
  if (!form || !form->GetContentDict()) return true;
  PdfDictionary* formDict = form->GetContentDict();
  PdfDictionary* ownResources = formDict->GetDict("Resources");
  const Matrix formMatrix = formDict->GetMatrix("Matrix");
  FloatRect bbox;
  PathRef clip;
  PdfArray* bboxArray = formDict->GetArray("BBox");
  if (bboxArray) {
    bbox = bboxArray->GetRect();
    PathData* data = clip.New();
    // The clip is built in form space and then transformed as a path, so a rotated form is clipped
    // by the rotated outline. The bbox handed to the interpreter stays a plain rectangle.
    if (data && data->AppendRect(bbox.left, bbox.bottom, bbox.right, bbox.top)) {
      data->Transform(&formMatrix);
    } else {
      clip.SetNull();
    }
    bbox.Transform(formMatrix);
  }
  // Scoped owners: an allocation failure may unwind from inside the parse.
  OwnedNew<ContentInterpreter> interpreter(New<ContentInterpreter>());
  if (!interpreter) return true;
  interpreter->SetParent(parent, form->GetFormStream());
  if (!interpreter->Start(form->GetDocument(), form->GetPageResources(), nullptr, form,
                          ownResources ? ownResources : form->GetPageResources(), &bbox,
                          options, nullptr)) {
    return true;
  }
  AllStates* states = interpreter->GetCurrentStates();
  // The form matrix becomes the starting CTM, since no base matrix was given. The clip was already
  // transformed by it and is appended as it is.
  states->ctm = formMatrix;
  if (!clip.IsNull()) states->clipPath.AppendPath(clip, kClipFillWinding, true);

  OwnedNew<FilteredStreamReader> reader(FilteredStreamReader::Create(form->GetFormStream()));
  if (reader) {
    constexpr uint32_t kBlock = ContentInterpreter::kReadChunkSize;
    uint8_t* chunk = interpreter->GetReadChunk();
    uint32_t n = 0;
    do {
      n = FilteredStreamReader::ReadBlock(reader.Get(), chunk, kBlock);
      // The block is charged before it is fed, so the one that exceeds the budget is dropped.
      // FinishContent still runs for what was fed earlier.
      if (!interpreter->TakeFormBytes(n)) break;
      interpreter->FeedContent(chunk, static_cast<int32_t>(n));
    } while (!interpreter->IsStopped() && n == kBlock);
    interpreter->FinishContent();
  }
  if (type3) {
    const float* values = interpreter->GetType3Values();
    type3->colored = interpreter->IsType3Colored() ? 1 : 0;
    type3->missingResource = interpreter->IsResourceMissing() ? 1 : 0;
    // Values are scaled to thousandths, so a wx of 0.75 is reported as 750. The wy in values[1] is
    // not reported.
    type3->width = RoundNearest(values[0] * 1000);
    type3->left = RoundNearest(values[2] * 1000);
    type3->bottom = RoundNearest(values[3] * 1000);
    type3->right = RoundNearest(values[4] * 1000);
    type3->top = RoundNearest(values[5] * 1000);
  }
  return true;
}

}  // namespace vz
