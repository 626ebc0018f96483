#ifndef VZ_ENGINE_PAGE_CONTENT_INTERPRETER_H
#define VZ_ENGINE_PAGE_CONTENT_INTERPRETER_H

// Executes the operators of one content parse (a page's streams, a form, a
// pattern cell, a soft-mask group or a Type 3 glyph) and appends the page
// objects they make to a content holder. It owns the syntax machine that
// feeds it, the current graphics state with its q/Q stack, the buffer in
// which a path is built, and what it remembers of the last image and inline
// image. The text operators live in content_text_operators.cpp, Do, sh and
// inline images in content_xobjects.cpp. An allocation failure may unwind
// from any operator: what an operator is still building is held by scoped
// owners until the interpreter or the holder takes it, and the destructor
// releases the rest.

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/binary_buffer.h"
#include "engine/core/container/typed_array.h"
#include "engine/core/geometry/matrix.h"
#include "engine/core/geometry/rect.h"
#include "engine/page/content_mark.h"
#include "engine/page/content_syntax.h"
#include "engine/page/ext_gstate.h"
#include "engine/page/graphic_states.h"

namespace vz {

class ColorSpace;
class ContentHolder;
class Document;
class Font;
class ImageDescriptor;
class ImageObject;
class PageObject;
class Pattern;
class PdfDictionary;
class PdfObject;
class PdfStream;

// Both off unless a caller asks; nothing in the viewer turns either on.
struct ParseOptions {
  int32_t textOnly = 0;       // only text is made; paths, images, shadings skipped
  int32_t markedContent = 0;  // BMC/BDC/EMC recorded on the objects
};

// The pending clip mode of W and W*.
enum PendingClip : int32_t {
  kNoPendingClip = 0,
  kPendingClipEvenOdd = 1,
  kPendingClipWinding = 2,
};

// Replaces the abbreviated keys and values of an inline image's dictionary
// (and of the arrays and dictionaries in it) by their full names.
void ExpandInlineImageDict(PdfObject* object);

class ContentInterpreter : public ContentOperatorSink, public ExtGStateHost {
 public:
  // The block the parsers read content in, and the pause granularity.
  static constexpr int32_t kReadChunkSize = 20480;
  // Saved states beyond this many are not kept; their Q's are still matched.
  static constexpr int32_t kMaxStateDepth = 1024;
  // Forms drawn inside forms beyond this depth draw nothing.
  static constexpr int32_t kMaxFormDepth = 32;
  // Forms parsed in all for one top-level parse (a form drawing another
  // twice, which draws another twice, ... doubles the work at every level).
  static constexpr int32_t kMaxFormsPerParse = 20000;
  // Content bytes read for forms in all for one top-level parse: the same
  // large form drawn again and again is parsed again each time.
  static constexpr int64_t kMaxFormBytesPerParse = int64_t{256} << 20;

  ContentInterpreter();
  ~ContentInterpreter() override;
  ContentInterpreter(const ContentInterpreter&) = delete;
  ContentInterpreter& operator=(const ContentInterpreter&) = delete;

  // Stores what the parse works on and makes the current state: a copy of
  // the initial states when given, else new blocks (the colours unset) and no
  // clip. Null resources are the page resources; null matrix, rectangle and
  // options are the identity, the zero rectangle and all off. False without
  // memory.
  bool Start(Document* document, PdfDictionary* pageResources, const Matrix* baseMatrix,
             ContentHolder* holder, PdfDictionary* resources, const FloatRect* boundingRect,
             const ParseOptions* options, const AllStates* initialStates);
  // A nested parse (a form drawn by this one's Do): it inherits the form
  // chain, so that recursion ends.
  void SetParent(ContentInterpreter* parent, const PdfStream* formStream);
  // Charges bytes of form content to the outermost parse; false once its
  // budget is spent (the form's parse then ends).
  bool TakeFormBytes(int64_t bytes);

  void FeedContent(const uint8_t* bytes, int32_t length) { machine_.FeedContent(bytes, length); }
  void FeedContent(ByteStringView bytes) { machine_.FeedContent(bytes); }
  void FinishContent() { machine_.FinishContent(); }
  bool IsStopped() const { return machine_.IsStopped(); }
  uint8_t* GetReadChunk() { return readChunk_; }

  AllStates* GetCurrentStates() { return states_; }
  ContentHolder* GetHolder() const { return holder_; }
  const ParseOptions& GetOptions() const { return options_; }
  bool IsResourceMissing() const { return missingResource_ != 0; }
  // The values of the last d0 or d1: wx, wy, llx, lly, urx, ury.
  bool IsType3Colored() const { return type3Colored_ != 0; }
  const float* GetType3Values() const { return type3Values_; }
  int32_t GetStateDepth() const { return stateStack_.GetSize(); }

  // ContentOperatorSink.
  bool DispatchOperator(ContentSyntaxMachine& machine, ByteStringView keyword) override;
  void FinishInlineImage(ContentSyntaxMachine& machine) override;
  // ExtGStateHost: the font of a gs /Font entry.
  Font* LoadFont(PdfDictionary* fontDict) override;

  // The resources' entry of the category, then its entry of the name,
  // resolved; null when a step is missing.
  PdfObject* FindResource(ByteStringView category, ByteStringView name) const;
  Font* LoadFontResource(ByteStringView name);
  const ColorSpace* LoadColorSpaceResource(ByteStringView name);
  Pattern* LoadPatternResource(ByteStringView name, bool forShading);

  // Gives a new object the current general state, clip and marks, and the
  // colour, text and graph states when asked.
  void AttachStates(PageObject* object, bool color, bool text, bool graph);

  // The operators' own text, for the operator table's order check.
  static int32_t CountOperators();
  static uint32_t GetOperatorKey(int32_t index);
  // The key of a keyword: its first four bytes big-endian, zero-filled.
  static uint32_t OperatorKey(ByteStringView keyword);

 private:
  using Handler = void (ContentInterpreter::*)();
  struct OperatorEntry {
    uint32_t key;
    Handler handler;
  };
  static const OperatorEntry kOperatorTable[];
  static const int32_t kOperatorCount;

  // Operands, counted from the top (0 = pushed last).
  float GetNumber(int32_t i) const { return operands_->GetNumber(i); }
  PdfObject* GetOperand(int32_t i) { return operands_->GetOperand(i); }
  ByteString GetOperandString(int32_t i) { return operands_->GetOperandString(i); }
  int32_t CountOperands() const { return operands_->GetCount(); }
  bool TextOnly() const { return options_.textOnly != 0; }
  // CTM followed by the base matrix.
  Matrix GetPlacementMatrix() const;
  bool AppendObject(PageObject* object);

  // Paths (content_path_operators.cpp).
  void AddPathPoint(float x, float y, uint8_t type);
  void ClosePath();
  void AddRectPath(float x, float y, float w, float h);
  void PaintPath(int32_t fillMode, bool stroke);
  bool GrowPathBuffer();
  void FreePathBuffer();
  void AppendClip(PathRef& path, int32_t clipMode, const Matrix& matrix);

  // Colours (content_state_operators.cpp).
  void SetColorSpace(bool stroke);
  void SetColor(bool stroke);
  void SetColorN(bool stroke);
  // The top count operands, in push order, as the colour's components; a
  // null space keeps the current one.
  void SetOperandColor(bool stroke, const ColorSpace* space, int32_t count);
  void SetDeviceColor(bool stroke, int32_t family, int32_t components);

  // Text (content_text_operators.cpp).
  void UpdateTextRenderingMatrix();
  void MapTextPoint(float& x, float& y) const;
  void AddText(const ByteString* strings, float leadingKerning, const float* kernings,
               int32_t count);
  void DeletePendingClipTexts();

  // XObjects and inline images (content_xobjects.cpp).
  ImageObject* PlaceImage(PdfStream* stream, ImageDescriptor* descriptor);
  void ExecuteForm(PdfStream* formStream);
  bool IsFormOnChain(const PdfStream* formStream) const;
  bool TakeFormBudget();
  void ReleaseInlineImage();

  // The operator handlers, in table order.
  void HandleSetSpacingNextLineShowText();  // "
  void HandleNextLineShowText();            // '
  void HandleFillStrokePath();              // B
  void HandleEOFillStrokePath();            // B*
  void HandleBeginMarkedContentProps();     // BDC
  void HandleBeginImage();                  // BI
  void HandleBeginMarkedContent();          // BMC
  void HandleBeginText();                   // BT
  void HandleBeginCompatibility();          // BX
  void HandleSetStrokeColorSpace();         // CS
  void HandleMarkPointProps();              // DP
  void HandleExecuteXObject();              // Do
  void HandleEndImage();                    // EI
  void HandleEndMarkedContent();            // EMC
  void HandleEndText();                     // ET
  void HandleEndCompatibility();            // EX
  void HandleFillPathOld();                 // F
  void HandleSetStrokeGray();               // G
  void HandleImageData();                   // ID
  void HandleSetLineCap();                  // J
  void HandleSetStrokeCMYK();               // K
  void HandleSetMiterLimit();               // M
  void HandleMarkPoint();                   // MP
  void HandleRestoreState();                // Q
  void HandleSetStrokeRGB();                // RG
  void HandleStrokePath();                  // S
  void HandleSetStrokeColor();              // SC
  void HandleSetStrokeColorN();             // SCN
  void HandleMoveToNextLine();              // T*
  void HandleMoveTextPointSetLeading();     // TD
  void HandleShowTextPositioning();         // TJ
  void HandleSetTextLeading();              // TL
  void HandleSetCharSpacing();              // Tc
  void HandleMoveTextPoint();               // Td
  void HandleSetFont();                     // Tf
  void HandleShowText();                    // Tj
  void HandleSetTextMatrix();               // Tm
  void HandleSetTextRenderMode();           // Tr
  void HandleSetTextRise();                 // Ts
  void HandleSetWordSpacing();              // Tw
  void HandleSetHorizontalScale();          // Tz
  void HandleClip();                        // W
  void HandleEOClip();                      // W*
  void HandleCloseFillStrokePath();         // b
  void HandleCloseEOFillStrokePath();       // b*
  void HandleCurveTo();                     // c
  void HandleConcatMatrix();                // cm
  void HandleSetFillColorSpace();           // cs
  void HandleSetDash();                     // d
  void HandleSetCharWidth();                // d0
  void HandleSetCachedDevice();             // d1
  void HandleFillPath();                    // f
  void HandleEOFillPath();                  // f*
  void HandleSetFillGray();                 // g
  void HandleSetExtGState();                // gs
  void HandleClosePath();                   // h
  void HandleSetFlat();                     // i
  void HandleSetLineJoin();                 // j
  void HandleSetFillCMYK();                 // k
  void HandleLineTo();                      // l
  void HandleMoveTo();                      // m
  void HandleEndPath();                     // n
  void HandleSaveState();                   // q
  void HandleRectangle();                   // re
  void HandleSetFillRGB();                  // rg
  void HandleSetRenderingIntent();          // ri
  void HandleCloseStrokePath();             // s
  void HandleSetFillColor();                // sc
  void HandleSetFillColorN();               // scn
  void HandleShadeFill();                   // sh
  void HandleCurveTo23();                   // v
  void HandleSetLineWidth();                // w
  void HandleCurveTo13();                   // y

  Document* document_ = nullptr;
  PdfDictionary* pageResources_ = nullptr;
  ContentHolder* holder_ = nullptr;
  PdfDictionary* resources_ = nullptr;
  Matrix baseMatrix_;
  FloatRect boundingRect_;
  ParseOptions options_;

  ContentSyntaxMachine machine_;
  OperandRing* operands_;
  uint8_t readChunk_[kReadChunkSize];

  AllStates* states_ = nullptr;
  ContentMarkRef marks_;
  // Copies of the text shown with a clipping render mode since the last ET
  // (owned).
  TypedArray<PageObject*> pendingClipTexts_;
  int32_t compatibilityDepth_ = 0;
  // Marked-content nesting, counted whether or not marks are recorded, and
  // the depth of the optional-content section that hides what is painted
  // inside it (0 when nothing is hidden).
  int32_t markDepth_ = 0;
  int32_t hiddenFromDepth_ = 0;

  // The path being built.
  int32_t pathCount_ = 0;
  int32_t pathCapacity_ = 0;
  float* pathXs_ = nullptr;
  float* pathYs_ = nullptr;
  uint8_t* pathTypes_ = nullptr;
  float subpathStartX_ = 0;
  float subpathStartY_ = 0;
  float currentX_ = 0;
  float currentY_ = 0;
  int32_t pendingClip_ = kNoPendingClip;

  // Do of the same image name again reuses its descriptor.
  ByteString lastImageName_;
  ImageDescriptor* lastImageDescriptor_ = nullptr;
  // An inline image identical to the one drawn last gains a placement.
  BinaryBuffer lastInlineDictText_;
  BinaryBuffer lastInlineData_;
  PdfDictionary* lastInlineDict_ = nullptr;  // owned

  int32_t type3Colored_ = 0;
  float type3Values_[6] = {0, 0, 0, 0, 0, 0};
  int32_t missingResource_ = 0;

  // Saved states of q (owned), and the q's beyond the bound not saved.
  TypedArray<AllStates*> stateStack_;
  int32_t unsavedStates_ = 0;

  // The form chain: the interpreter whose Do started this parse, the form
  // stream it parses, how deep it is, and (in the outermost) the forms left.
  ContentInterpreter* parent_ = nullptr;
  const PdfStream* formStream_ = nullptr;
  int32_t formDepth_ = 0;
  int32_t formBudget_ = kMaxFormsPerParse;
  int64_t formBytesLeft_ = kMaxFormBytesPerParse;
};

}  // namespace vz

#endif
