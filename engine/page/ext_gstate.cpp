/*
 * Walks a parameter dictionary once and copies the entries it knows into the matching pieces of
 * the graphics state. Keys are packed into 32-bit numbers so that one switch can pick the target
 * field. The general state is fetched up front, the line and text pieces through StateAccess when
 * an entry first wants them. If one of those two cannot be had, only its own entries are lost: the
 * walk goes on and the result is false.
 */
#include "engine/page/ext_gstate.h"

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/graphic_states.h"

namespace vz {

namespace {

// Packs the first character into the high byte, the layout the switch compares with key.GetID().
// Shorter names are padded with zero bytes, so "LW" becomes 0x4C570000 and "SM" stays distinct
// from "SMas".
constexpr uint32_t Id(const char (&name)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}
// The braced list has five elements, so it binds to the char[5] overload and does not recurse.
constexpr uint32_t Id(const char (&name)[4]) { return Id({name[0], name[1], name[2], 0, 0}); }
constexpr uint32_t Id(const char (&name)[3]) { return Id({name[0], name[1], 0, 0, 0}); }
constexpr uint32_t Id(const char (&name)[2]) { return Id({name[0], 0, 0, 0, 0}); }

// Takes the line-style and text pieces for change only when an entry needs them.
class StateAccess {
 public:
  explicit StateAccess(AllStates& states) : states_(states) {}
  // The pointer is kept after the first successful GetModify. A null result is not remembered, so
  // the next entry that needs the piece tries again.
  GraphState* Graph() { return graph_ ? graph_ : (graph_ = states_.graphState.GetModify()); }
  TextState* Text() { return text_ ? text_ : (text_ = states_.textState.GetModify()); }

 private:
  AllStates& states_;
  GraphState* graph_ = nullptr;
  TextState* text_ = nullptr;
};

}  // namespace

bool ApplyExtGState(AllStates& states, const PdfDictionary& dict, ExtGStateHost* host) {
  GeneralState* general = states.generalState.GetModify();
  if (!general) return false;
  StateAccess access(states);
  bool complete = true;
  int32_t position = dict.GetStartPosition();
  while (position) {
    ByteStringView key;
    PdfObject* entry = dict.GetNextElement(position, key);
    PdfObject* value = entry ? entry->GetDirect() : nullptr;
    if (!value) continue;
    switch (key.GetID()) {
      case Id("LW"):
        if (GraphState* graph = access.Graph()) graph->lineWidth = value->GetNumber(); else complete = false;
        break;
      case Id("LC"):
        if (GraphState* graph = access.Graph()) graph->lineCap = value->GetInteger(); else complete = false;
        break;
      case Id("LJ"):
        if (GraphState* graph = access.Graph()) graph->lineJoin = value->GetInteger(); else complete = false;
        break;
      case Id("ML"):
        if (GraphState* graph = access.Graph()) graph->miterLimit = value->GetNumber(); else complete = false;
        break;
      case Id("D"): {
        const PdfArray* dash = value->AsArray();
        const PdfObject* pattern = dash ? dash->GetElementValue(0) : nullptr;
        // The entry holds a pattern and a phase: [[3 2] 0] passes [3 2] and 0 to SetDash. Another
        // shape is ignored without counting as a failure.
        if (pattern && pattern->IsArray()) {
          complete &= SetDash(states, *pattern->AsArray(), dash->GetNumber(1), 1);
        }
        break;
      }
      case Id("RI"):
        general->renderingIntent = GetRenderingIntent(value->GetString());
        break;
      case Id("Font"): {
        const PdfArray* font = value->AsArray();
        if (!font) break;
        TextState* text = access.Text();
        if (!text) {
          complete = false;
          break;
        }
        // The size does not depend on the font: if element 0 is no dictionary, the old font stays,
        // at the new size.
        text->fontSize = font->GetNumber(1);
        PdfDictionary* fontDict = font->GetDict(0);
        if (host && fontDict) text->SetFont(host->LoadFont(fontDict));
        break;
      }
      case Id("BM"): {
        const PdfArray* modes = value->AsArray();
        general->SetBlendMode(modes ? modes->GetString(0) : value->GetString());
        break;
      }
      case Id("SMas"):
        // A dictionary installs a mask together with the CTM in force at this moment; another
        // value, such as the name None, removes the mask.
        if (value->IsDictionary()) {
          general->softMask = value;
          general->softMaskMatrix = states.ctm;
        } else {
          general->softMask = nullptr;
        }
        break;
      case Id("CA"): general->strokeAlpha = value->GetNumber(); break;
      case Id("ca"): general->fillAlpha = value->GetNumber(); break;
      case Id("AIS"): general->alphaIsShape = value->GetInteger(); break;
      case Id("TK"): general->textKnockout = value->GetInteger(); break;
      case Id("OP"):
        general->strokeOverprint = value->GetInteger();
        // OP also sets the fill flag unless the dictionary has its own op. Testing for the key
        // makes entry order irrelevant: OP 1 with op 0 leaves fill at 0 whichever comes first.
        if (!dict.KeyExist("op")) general->fillOverprint = general->strokeOverprint;
        break;
      case Id("op"): general->fillOverprint = value->GetInteger(); break;
      case Id("OPM"): general->overprintMode = value->GetInteger(); break;
      case Id("BG"):
        // The key ending in 2 wins wherever the two stand in the dictionary; UCR and TR follow the
        // same rule.
        if (!dict.KeyExist("BG2")) general->blackGeneration = value;
        break;
      case Id("BG2"): general->blackGeneration = value; break;
      case Id("UCR"):
        if (!dict.KeyExist("UCR2")) general->undercolorRemoval = value;
        break;
      case Id("UCR2"): general->undercolorRemoval = value; break;
      case Id("TR"):
        if (!dict.KeyExist("TR2")) general->transferFunction = value;
        break;
      case Id("TR2"): general->transferFunction = value; break;
      case Id("HT"): general->halftone = value; break;
      case Id("FL"): general->flatness = value->GetNumber(); break;
      case Id("SM"): general->smoothness = value->GetNumber(); break;
      case Id("SA"): general->strokeAdjust = value->GetInteger(); break;
      default: break;
    }
  }
  return complete;
}

}  // namespace vz
