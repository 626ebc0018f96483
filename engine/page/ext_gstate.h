#ifndef VZ_ENGINE_PAGE_EXT_GSTATE_H
#define VZ_ENGINE_PAGE_EXT_GSTATE_H

// Applying a graphics-state parameter dictionary (the gs operator's ExtGState)
// to the current state.

namespace vz {

class AllStates;
class Font;
class PdfDictionary;

// What applying a parameter dictionary needs from the content interpreter:
// its fonts are loaded the way Tf loads one.
class ExtGStateHost {
 public:
  // The font of a font dictionary, or null.
  virtual Font* LoadFont(PdfDictionary* fontDict) = 0;

 protected:
  ~ExtGStateHost() = default;
};

// Applies every known entry of the dictionary, keys matched by their first
// four bytes. The soft-mask matrix is the state's CTM. Without a host, /Font
// sets only the size. False without memory.
bool ApplyExtGState(AllStates& states, const PdfDictionary& dict, ExtGStateHost* host);

}  // namespace vz

#endif
