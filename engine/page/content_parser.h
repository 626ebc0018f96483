#ifndef VZ_ENGINE_PAGE_CONTENT_PARSER_H
#define VZ_ENGINE_PAGE_CONTENT_PARSER_H

// Parsing a page's content in slices: the content streams are read through
// their filters a block at a time and fed to the interpreter, and after every
// block the pause handler may stop the parse until the next Continue, which
// resumes where the last one stopped (even inside a token). Forms, pattern
// cells, soft-mask groups and Type 3 glyphs are parsed in one go by
// ParseFormContent.

#include <cstdint>

#include "engine/page/content_interpreter.h"
#include "engine/page/pause_handler.h"

namespace vz {

class FilteredStreamReader;
class FormContent;
class Page;

class ContentParser {
 public:
  static constexpr uint32_t kBlockSize = ContentInterpreter::kReadChunkSize;

  ContentParser() = default;
  // The page's parse state is left as it is.
  ~ContentParser();
  ContentParser(const ContentParser&) = delete;
  ContentParser& operator=(const ContentParser&) = delete;

  // Refused (Failed) unless this parser is new and the page has a document,
  // a dictionary and has not been parsed. A page without content is Done at
  // once; otherwise the first blocks are parsed as by Continue.
  ProgressiveStatus Start(Page* page, PauseHandler* pause, const ParseOptions* options);
  // Parses block after block until the content ends (Done) or the pause
  // handler asks to stop (ToBeContinued). Nothing unless ToBeContinued.
  ProgressiveStatus Continue(PauseHandler* pause);
  ProgressiveStatus GetStatus() const { return status_; }

 private:
  enum Stage : int32_t { kReadingStreams = 2, kStreamsRead = 3 };

  // The stream at the index of the page's Contents, or null.
  PdfStream* GetContentStream(int32_t index) const;
  void EndParse();
  // Drops clips that are a single rectangle holding the object entirely.
  void CleanUpClips();

  ProgressiveStatus status_ = ProgressiveStatus::Ready;
  Page* page_ = nullptr;
  const ParseOptions* options_ = nullptr;
  int32_t stage_ = kReadingStreams;
  int32_t streamCount_ = 0;
  ContentInterpreter* interpreter_ = nullptr;
  int32_t streamIndex_ = 0;
  FilteredStreamReader* reader_ = nullptr;
};

// What parsing a Type 3 glyph procedure reports: its d0 or d1 metrics in
// thousandths of glyph space (rounded half away from zero).
struct Type3GlyphMetrics {
  int32_t colored = 0;  // 1 after d0, 0 after d1
  int32_t missingResource = 0;
  int32_t width = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// Parses the whole content of the form into its object list, in the form's
// space (its /Matrix applied, clipped to its /BBox), from new graphics-state
// blocks. parent: the interpreter whose Do draws the form (null for a
// pattern cell, soft mask or glyph), so that self-drawing forms end. Always
// true: a form without content gives an empty holder.
bool ParseFormContent(FormContent* form, Type3GlyphMetrics* type3, const ParseOptions* options,
                      ContentInterpreter* parent = nullptr);

}  // namespace vz

#endif
