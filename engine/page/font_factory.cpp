/*
 * Chooses the font class from the dictionary's Subtype, with an exception for TrueType fonts that
 * have certain Chinese names and no FontFile2. The font returned is only constructed; its Load
 * must succeed before use.
 */
#include "engine/page/font_factory.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/page/cid_font.h"
#include "engine/page/truetype_font.h"
#include "engine/page/type1_font.h"
#include "engine/page/type3_font.h"

namespace vz {

namespace {

// The GBK bytes of five Chinese family names, tried in this order.
const uint8_t kChineseFontNames[5][4] = {
    {0xCB, 0xCE, 0xCC, 0xE5}, {0xBF, 0xAC, 0xCC, 0xE5}, {0xBA, 0xDA, 0xCC, 0xE5},
    {0xB7, 0xC2, 0xCB, 0xCE}, {0xD0, 0xC2, 0xCB, 0xCE},
};

}  // namespace

bool IsGbkTrueTypeFont(const PdfDictionary* fontDict) {
  if (!fontDict) return false;
  const ByteString baseFont = fontDict->GetString("BaseFont");
  // The comparison below reads four bytes, so shorter names must leave here. Only that prefix is
  // compared, so a name with a suffix still matches.
  if (baseFont.GetLength() < 4) return false;
  bool chinese = false;
  for (const uint8_t* name : kChineseFontNames)
    if (std::memcmp(baseFont.raw_str(), name, 4) == 0) chinese = true;
  if (!chinese) return false;
  const PdfDictionary* descriptor = fontDict->GetDict("FontDescriptor");
  return !descriptor || !descriptor->KeyExist("FontFile2");
}

Font* CreateFont(Document* document, PdfDictionary* fontDict) {
  if (!fontDict) return nullptr;
  const ByteString subtype = fontDict->GetString("Subtype");
  if (subtype == "TrueType") {
    if (IsGbkTrueTypeFont(fontDict)) return New<CIDFont>(document, fontDict);
    return New<TrueTypeFont>(document, fontDict);
  }
  if (subtype == "Type0") return New<CIDFont>(document, fontDict);
  if (subtype == "Type3") return New<Type3Font>(document, fontDict);
  // An absent or unrecognised Subtype ends up here too.
  return New<Type1Font>(document, fontDict);
}

}  // namespace vz
