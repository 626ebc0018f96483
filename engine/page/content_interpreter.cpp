/*
 * Runs a content stream's operators: a keyword is packed into a number, looked up in a sorted
 * table and passed to its handler. The other methods look up named fonts and colour spaces, copy
 * the current graphics state onto page objects and give those objects to the holder. Start has to
 * succeed first, because the methods that place objects use the state it creates without checking
 * it.
 */
#include "engine/page/content_interpreter.h"

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/color_space.h"
#include "engine/page/content_holder.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/font.h"
#include "engine/page/page_object.h"
#include "engine/page/type3_font.h"

namespace vz {

namespace {

// Packs the first four characters, the first in the highest byte, and pads short keywords with
// zeros: "Tj" becomes 0x546A0000. Numeric order is therefore byte order, with "B" (0x42000000)
// before "B*" (0x422A0000). Once the terminator is met, the ended flag stops further reads, which
// would run past the end of the literal.
constexpr uint32_t Key(const char* keyword) {
  uint32_t key = 0;
  bool ended = false;
  for (int i = 0; i < 4; ++i) {
    ended = ended || keyword[i] == 0;
    key = key << 8 | (ended ? 0u : static_cast<uint8_t>(keyword[i]));
  }
  return key;
}

}  // namespace

// Sorted by key: the dispatch is a binary search.
const ContentInterpreter::OperatorEntry ContentInterpreter::kOperatorTable[] = {
    {Key("\""), &ContentInterpreter::HandleSetSpacingNextLineShowText},
    {Key("'"), &ContentInterpreter::HandleNextLineShowText},
    {Key("B"), &ContentInterpreter::HandleFillStrokePath},
    {Key("B*"), &ContentInterpreter::HandleEOFillStrokePath},
    {Key("BDC"), &ContentInterpreter::HandleBeginMarkedContentProps},
    {Key("BI"), &ContentInterpreter::HandleBeginImage},
    {Key("BMC"), &ContentInterpreter::HandleBeginMarkedContent},
    {Key("BT"), &ContentInterpreter::HandleBeginText},
    {Key("BX"), &ContentInterpreter::HandleBeginCompatibility},
    {Key("CS"), &ContentInterpreter::HandleSetStrokeColorSpace},
    {Key("DP"), &ContentInterpreter::HandleMarkPointProps},
    {Key("Do"), &ContentInterpreter::HandleExecuteXObject},
    {Key("EI"), &ContentInterpreter::HandleEndImage},
    {Key("EMC"), &ContentInterpreter::HandleEndMarkedContent},
    {Key("ET"), &ContentInterpreter::HandleEndText},
    {Key("EX"), &ContentInterpreter::HandleEndCompatibility},
    {Key("F"), &ContentInterpreter::HandleFillPathOld},
    {Key("G"), &ContentInterpreter::HandleSetStrokeGray},
    {Key("ID"), &ContentInterpreter::HandleImageData},
    {Key("J"), &ContentInterpreter::HandleSetLineCap},
    {Key("K"), &ContentInterpreter::HandleSetStrokeCMYK},
    {Key("M"), &ContentInterpreter::HandleSetMiterLimit},
    {Key("MP"), &ContentInterpreter::HandleMarkPoint},
    {Key("Q"), &ContentInterpreter::HandleRestoreState},
    {Key("RG"), &ContentInterpreter::HandleSetStrokeRGB},
    {Key("S"), &ContentInterpreter::HandleStrokePath},
    {Key("SC"), &ContentInterpreter::HandleSetStrokeColor},
    {Key("SCN"), &ContentInterpreter::HandleSetStrokeColorN},
    {Key("T*"), &ContentInterpreter::HandleMoveToNextLine},
    {Key("TD"), &ContentInterpreter::HandleMoveTextPointSetLeading},
    {Key("TJ"), &ContentInterpreter::HandleShowTextPositioning},
    {Key("TL"), &ContentInterpreter::HandleSetTextLeading},
    {Key("Tc"), &ContentInterpreter::HandleSetCharSpacing},
    {Key("Td"), &ContentInterpreter::HandleMoveTextPoint},
    {Key("Tf"), &ContentInterpreter::HandleSetFont},
    {Key("Tj"), &ContentInterpreter::HandleShowText},
    {Key("Tm"), &ContentInterpreter::HandleSetTextMatrix},
    {Key("Tr"), &ContentInterpreter::HandleSetTextRenderMode},
    {Key("Ts"), &ContentInterpreter::HandleSetTextRise},
    {Key("Tw"), &ContentInterpreter::HandleSetWordSpacing},
    {Key("Tz"), &ContentInterpreter::HandleSetHorizontalScale},
    {Key("W"), &ContentInterpreter::HandleClip},
    {Key("W*"), &ContentInterpreter::HandleEOClip},
    {Key("b"), &ContentInterpreter::HandleCloseFillStrokePath},
    {Key("b*"), &ContentInterpreter::HandleCloseEOFillStrokePath},
    {Key("c"), &ContentInterpreter::HandleCurveTo},
    {Key("cm"), &ContentInterpreter::HandleConcatMatrix},
    {Key("cs"), &ContentInterpreter::HandleSetFillColorSpace},
    {Key("d"), &ContentInterpreter::HandleSetDash},
    {Key("d0"), &ContentInterpreter::HandleSetCharWidth},
    {Key("d1"), &ContentInterpreter::HandleSetCachedDevice},
    {Key("f"), &ContentInterpreter::HandleFillPath},
    {Key("f*"), &ContentInterpreter::HandleEOFillPath},
    {Key("g"), &ContentInterpreter::HandleSetFillGray},
    {Key("gs"), &ContentInterpreter::HandleSetExtGState},
    {Key("h"), &ContentInterpreter::HandleClosePath},
    {Key("i"), &ContentInterpreter::HandleSetFlat},
    {Key("j"), &ContentInterpreter::HandleSetLineJoin},
    {Key("k"), &ContentInterpreter::HandleSetFillCMYK},
    {Key("l"), &ContentInterpreter::HandleLineTo},
    {Key("m"), &ContentInterpreter::HandleMoveTo},
    {Key("n"), &ContentInterpreter::HandleEndPath},
    {Key("q"), &ContentInterpreter::HandleSaveState},
    {Key("re"), &ContentInterpreter::HandleRectangle},
    {Key("rg"), &ContentInterpreter::HandleSetFillRGB},
    {Key("ri"), &ContentInterpreter::HandleSetRenderingIntent},
    {Key("s"), &ContentInterpreter::HandleCloseStrokePath},
    {Key("sc"), &ContentInterpreter::HandleSetFillColor},
    {Key("scn"), &ContentInterpreter::HandleSetFillColorN},
    {Key("sh"), &ContentInterpreter::HandleShadeFill},
    {Key("v"), &ContentInterpreter::HandleCurveTo23},
    {Key("w"), &ContentInterpreter::HandleSetLineWidth},
    {Key("y"), &ContentInterpreter::HandleCurveTo13},
};

// The size comes from the table itself, so an added row is searched without another edit, provided
// it is inserted in ascending key order.
const int32_t ContentInterpreter::kOperatorCount =
    static_cast<int32_t>(sizeof kOperatorTable / sizeof kOperatorTable[0]);

int32_t ContentInterpreter::CountOperators() { return kOperatorCount; }

// An index outside the table gives 0, which no row uses since every keyword has at least one
// character.
uint32_t ContentInterpreter::GetOperatorKey(int32_t index) {
  return index >= 0 && index < kOperatorCount ? kOperatorTable[index].key : 0;
}

// Lookups succeed only while GetID packs the bytes the way Key does for the table.
uint32_t ContentInterpreter::OperatorKey(ByteStringView keyword) { return keyword.GetID(); }

// operands_ points into machine_, so machine_ has to be initialised first and the pointer lasts
// only as long as this interpreter.
ContentInterpreter::ContentInterpreter() : machine_(this), operands_(&machine_.GetOperands()) {}

ContentInterpreter::~ContentInterpreter() {
  operands_->ClearOperands();
  // Content can end with states still saved, so those left on the stack are deleted here along
  // with the current one.
  for (int32_t i = 0; i < stateStack_.GetSize(); ++i) Delete(stateStack_[i]);
  stateStack_.SetSize(0);
  FreePathBuffer();
  Delete(states_);
  ReleaseInlineImage();
  marks_.SetNull();
  DeletePendingClipTexts();
}

// Prepares a run. Missing resources fall back to those of the page, while a null matrix, rectangle
// or options pointer keeps the value already held. The graphics state is either copied from the
// caller's or built from new pieces.
bool ContentInterpreter::Start(Document* document, PdfDictionary* pageResources,
                               const Matrix* baseMatrix, ContentHolder* holder,
                               PdfDictionary* resources, const FloatRect* boundingRect,
                               const ParseOptions* options, const AllStates* initialStates) {
  type3Colored_ = 0;
  for (float& value : type3Values_) value = 0;
  document_ = document;
  pageResources_ = pageResources;
  holder_ = holder;
  resources_ = resources ? resources : pageResources;
  if (baseMatrix) baseMatrix_ = *baseMatrix;
  if (boundingRect) boundingRect_ = *boundingRect;
  if (options) options_ = *options;
  // The state of an earlier Start is dropped first, so calling it again does not leak.
  Delete(states_);
  states_ = New<AllStates>();
  if (!states_) return false;
  if (initialStates) {
    states_->Copy(*initialStates);
    return true;
  }
  // The first piece that cannot be made ends the chain and Start returns false, leaving a partly
  // filled state that the destructor still deletes.
  return states_->generalState.New() && states_->graphState.New() && states_->textState.New() &&
         states_->colorState.New();
}

void ContentInterpreter::SetParent(ContentInterpreter* parent, const PdfStream* formStream) {
  parent_ = parent;
  formStream_ = formStream;
  // Depth counts nested forms: the outermost interpreter has 0, a form run from it 1, and a form
  // inside that 2.
  formDepth_ = parent ? parent->formDepth_ + 1 : 0;
}

// Returns true once a handler has been called, whatever that handler made of its operands; the
// result only tells whether the keyword was accepted.
bool ContentInterpreter::DispatchOperator(ContentSyntaxMachine& /*machine*/,
                                          ByteStringView keyword) {
  const uint32_t key = OperatorKey(keyword);
  int32_t low = 0;
  int32_t high = kOperatorCount - 1;
  while (low <= high) {
    // With 73 rows the first probe is index 36, "Tm". A search for "Tj" goes to the lower half
    // from there, as j sorts before m. A table out of order would make some operators impossible
    // to find.
    const int32_t middle = low + (high - low) / 2;
    const uint32_t found = kOperatorTable[middle].key;
    if (found == key) {
      (this->*kOperatorTable[middle].handler)();
      return true;
    }
    if (found < key) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // An unknown keyword is accepted only while compatibilityDepth_ is positive, since PDF lets
  // unknown operators pass between BX and EX.
  return compatibilityDepth_ > 0;
}

Font* ContentInterpreter::LoadFont(PdfDictionary* fontDict) {
  DocPageData* data = GetDocPageData(document_);
  if (!fontDict || !data) return nullptr;
  return data->GetFont(document_, fontDict);
}

// Searches only resources_, with no second look in pageResources_. Null means that the resources,
// the category or the name is missing, and callers treat these alike.
PdfObject* ContentInterpreter::FindResource(ByteStringView category, ByteStringView name) const {
  if (!resources_) return nullptr;
  PdfDictionary* group = resources_->GetDict(category);
  if (!group) return nullptr;
  PdfObject* entry = group->GetElementValue(name);
  return entry;
}

Font* ContentInterpreter::LoadFontResource(ByteStringView name) {
  PdfObject* object = FindResource("Font", name);
  PdfDictionary* dict = object ? object->AsDictionary() : nullptr;
  if (!dict) {
    // The flag records a name that leads to no dictionary. A dictionary whose font then fails to
    // load returns null without setting it.
    missingResource_ = 1;
    return nullptr;
  }
  Font* font = LoadFont(dict);
  // A Type 3 font's glyphs find what its own Resources lack in the content's.
  if (font && font->GetFontType() == FontType::Type3) {
    static_cast<Type3Font*>(font)->SetPageResources(resources_);
  }
  return font;
}

const ColorSpace* ContentInterpreter::LoadColorSpaceResource(ByteStringView name) {
  // Pattern needs no resource entry, so it is answered before any lookup.
  if (name == "Pattern") return GetStockColorSpace(kColorSpacePattern);
  DocPageData* data = GetDocPageData(document_);
  const bool device = name == "DeviceGray" || name == "DeviceRGB" || name == "DeviceCMYK";
  if (!device) {
    PdfObject* object = FindResource("ColorSpace", name);
    const ColorSpace* space = object && data ? data->GetColorSpace(document_, object) : nullptr;
    // Both an unknown name and a space that fails to load set the flag. Device names never do,
    // because a stock space can stand in for them.
    if (!space) missingResource_ = 1;
    return space;
  }
  // A device space is replaced by the resources' default space for it.
  ByteString defaultName("Default");
  // Skips the six letters of "Device": "DeviceRGB" leaves "RGB", which makes "DefaultRGB".
  defaultName += ByteStringView(name.data() + 6, name.GetLength() - 6);
  PdfObject* replacement = FindResource("ColorSpace", defaultName.AsView());
  if (replacement && data) {
    const ColorSpace* space = data->GetColorSpace(document_, replacement);
    // A default space that does not load is passed over, and the stock device space is used
    // instead.
    if (space) return space;
  }
  return GetStockColorSpaceByName(name);
}

// General state, clip path and marks go to every object passed in; the flags select the rest. A
// piece not selected keeps what the object already had.
void ContentInterpreter::AttachStates(PageObject* object, bool color, bool text, bool graph) {
  object->generalState.Assign(states_->generalState);
  object->clipPath.Assign(states_->clipPath);
  object->contentMark.Assign(marks_);
  if (color) object->colorState.Assign(states_->colorState);
  if (text) object->textState.Assign(states_->textState);
  if (graph) object->graphState.Assign(states_->graphState);
}

Matrix ContentInterpreter::GetPlacementMatrix() const {
  // Works on a copy, so the stored CTM stays free of the base matrix and repeated calls do not
  // apply it twice.
  Matrix matrix = states_->ctm;
  matrix.Concat(baseMatrix_);
  return matrix;
}

void ContentInterpreter::DeletePendingClipTexts() {
  for (int32_t i = 0; i < pendingClipTexts_.GetSize(); ++i) Delete(pendingClipTexts_[i]);
  // Emptying the list keeps a later call, such as the destructor's, from deleting the same objects
  // again.
  pendingClipTexts_.SetSize(0);
}

// Takes the object over in every case: it ends up in the holder or is deleted. After false the
// caller must not touch it again.
bool ContentInterpreter::AppendObject(PageObject* object) {
  if (!object) return false;
  // Objects made while hiddenFromDepth_ is set are discarded here, so the code that builds them
  // need not test for it.
  if (!holder_ || hiddenFromDepth_ != 0) {
    Delete(object);
    return false;
  }
  return holder_->AddObject(object);
}

}  // namespace vz
