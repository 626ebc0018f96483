// The operators that place whole objects: Do for image and form XObjects, sh
// for a shading over the clip, and inline images (BI ... ID ... EI).

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/bitmap/bitmap.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/page/content_holder.h"
#include "engine/page/content_interpreter.h"
#include "engine/page/content_parser.h"
#include "engine/page/doc_page_data.h"
#include "engine/page/form_object.h"
#include "engine/page/image_loader.h"
#include "engine/page/image_object.h"
#include "engine/page/inline_image_group.h"
#include "engine/page/mesh_bbox.h"
#include "engine/page/pattern.h"
#include "engine/page/shading_pattern.h"
#include "engine/page/shading_object.h"

namespace vz {

namespace {

// Both spellings point at string literals, so a pointer returned from a table stays valid for the
// whole run.
struct Abbreviation {
  const char* shortName;
  const char* fullName;
};

constexpr Abbreviation kKeyAbbreviations[] = {
    {"BPC", "BitsPerComponent"}, {"CS", "ColorSpace"}, {"D", "Decode"},
    {"DP", "DecodeParms"},       {"F", "Filter"},      {"H", "Height"},
    {"IM", "ImageMask"},         {"I", "Interpolate"}, {"W", "Width"},
};

constexpr Abbreviation kValueAbbreviations[] = {
    {"G", "DeviceGray"},        {"RGB", "DeviceRGB"},      {"CMYK", "DeviceCMYK"},
    {"I", "Indexed"},           {"AHx", "ASCIIHexDecode"}, {"A85", "ASCII85Decode"},
    {"LZW", "LZWDecode"},       {"Fl", "FlateDecode"},     {"RL", "RunLengthDecode"},
    {"CCF", "CCITTFaxDecode"},  {"DCT", "DCTDecode"},
};

// Inline image dictionaries nest only through their arrays (Decode, an
// Indexed space); deeper nesting is damage.
constexpr int32_t kMaxExpandDepth = 16;

// Only a whole name matches. Null means the name has no short form here, and callers then leave it
// as written, so DeviceRGB passes through unchanged.
template <size_t N>
const char* LookupAbbreviation(const Abbreviation (&table)[N], ByteStringView name) {
  for (const Abbreviation& entry : table) {
    if (name == ByteStringView(entry.shortName)) return entry.fullName;
  }
  return nullptr;
}

void ExpandInlineImageObject(PdfObject* object, int32_t depth);

// Names in an array are looked up as values, never as keys: [/I /RGB 1 ...] becomes [/Indexed
// /DeviceRGB 1 ...]. Other elements go one level deeper, where only arrays and dictionaries are
// expanded further.
void ExpandInlineImageArray(PdfArray* array, int32_t depth) {
  for (int32_t i = 0; i < array->GetCount(); ++i) {
    PdfObject* element = array->GetElement(i);
    if (!element) continue;
    if (element->IsName()) {
      const char* full = LookupAbbreviation(kValueAbbreviations, element->GetString().AsView());
      if (full) array->SetAt(i, New<PdfName>(ByteString(full)));
    } else {
      ExpandInlineImageObject(element, depth + 1);
    }
  }
}

// Renames each key, then expands the value found under the new key: /CS /G becomes /ColorSpace
// /DeviceGray.
void ExpandDictEntries(PdfDictionary* dict, int32_t depth) {
  // Keys are collected first: replacing a key may move the entries.
  ByteString keys[64];
  int32_t count = 0;
  int32_t position = dict->GetStartPosition();
  // The bound keeps the writes inside keys; entries past the 64th stay as written.
  while (position && count < 64) {
    ByteString key;
    dict->GetNextElement(position, key);
    keys[count++] = key;
  }
  for (int32_t i = 0; i < count; ++i) {
    ByteString key = keys[i];
    const char* fullKey = LookupAbbreviation(kKeyAbbreviations, key.AsView());
    if (fullKey) {
      dict->ReplaceKey(key.AsView(), fullKey);
      // The value now sits under the full key, so the lookup below must use that one.
      key = ByteString(fullKey);
    }
    PdfObject* value = dict->GetElement(key.AsView());
    if (!value) continue;
    if (value->IsName()) {
      const char* full = LookupAbbreviation(kValueAbbreviations, value->GetString().AsView());
      if (full) dict->SetAtName(key.AsView(), ByteString(full));
    } else {
      ExpandInlineImageObject(value, depth + 1);
    }
  }
}

// The root is depth 0 and containers down to depth 16 are expanded. Anything deeper is left alone,
// which bounds the recursion on damaged input.
void ExpandInlineImageObject(PdfObject* object, int32_t depth) {
  if (!object || depth > kMaxExpandDepth) return;
  if (object->IsArray()) {
    ExpandInlineImageArray(object->AsArray(), depth);
  } else if (object->IsDictionary()) {
    ExpandDictEntries(object->AsDictionary(), depth);
  }
}

// Two empty buffers are equal without calling memcmp, which must not be given a null pointer even
// for zero bytes.
bool SameBytes(const BinaryBuffer& a, ByteStringView b) {
  return a.GetLength() == b.GetLength() &&
         (a.GetLength() == 0 || std::memcmp(a.GetBuffer(), b.data(), a.GetLength()) == 0);
}

// The inline image decoded into a bitmap of its own; null when it cannot be
// decoded.
Bitmap* DecodeInlineImage(Document* document, PdfStream* stream) {
  OwnedNew<ImageLoader> loader(New<ImageLoader>());
  if (!loader) return nullptr;
  // The loader goes away on return, so the caller gets a clone that does not depend on it.
  return loader->Load(document, stream, false) ? loader->Clone() : nullptr;
}

}  // namespace

void ExpandInlineImageDict(PdfObject* object) { ExpandInlineImageObject(object, 0); }

// The pattern belongs to the document's page data, so callers borrow it and must not delete it. An
// absent resource and one that cannot be made into a pattern both set missingResource_.
Pattern* ContentInterpreter::LoadPatternResource(ByteStringView name, bool forShading) {
  PdfObject* object = FindResource(forShading ? "Shading" : "Pattern", name);
  if (!object || !(object->IsDictionary() || object->IsStream())) {
    missingResource_ = 1;
    return nullptr;
  }
  DocPageData* data = GetDocPageData(document_);
  Pattern* pattern = data ? data->GetPattern(document_, object, forShading) : nullptr;
  if (!pattern) missingResource_ = 1;
  return pattern;
}

// An image drawn again under the name just used skips the resource lookup and reuses its
// descriptor: /Im0 Do /Im0 Do resolves Im0 once. Only a placed image is remembered, so a form is
// looked up each time.
void ContentInterpreter::HandleExecuteXObject() {
  const ByteString name = GetOperandString(0);
  if (name.IsEmpty()) return;
  if (!lastImageName_.IsEmpty() && name == lastImageName_) {
    if (!TextOnly()) PlaceImage(nullptr, lastImageDescriptor_);
    return;
  }
  PdfObject* object = FindResource("XObject", name.AsView());
  PdfStream* stream = object ? object->AsStream() : nullptr;
  if (!stream) {
    missingResource_ = 1;
    return;
  }
  const ByteString subtype = stream->GetDict() ? stream->GetDict()->GetString("Subtype") : "";
  if (subtype == "Image") {
    // Images are skipped when only text is wanted, while forms below still run, since their
    // content can hold text.
    if (TextOnly()) return;
    ImageObject* image = PlaceImage(stream, nullptr);
    if (image) {
      lastImageName_ = name;
      lastImageDescriptor_ = image->GetDescriptor();
    }
  } else if (subtype == "Form") {
    ExecuteForm(stream);
  }
}

// Works from either argument: a null descriptor is fetched through the stream, while a given one
// is used as it is and the stream may be null. Null is returned unless the object was appended.
ImageObject* ContentInterpreter::PlaceImage(PdfStream* stream, ImageDescriptor* descriptor) {
  bool owned = false;
  if (!descriptor) {
    DocPageData* data = GetDocPageData(document_);
    if (!data || !stream) return nullptr;
    descriptor = data->GetImage(document_, stream, owned);
    if (!descriptor) return nullptr;
  }
  // The caller's own reference to an uncached descriptor is released should
  // the object not be made (also when that unwinds).
  ScopedOwner<ImageDescriptor, ImageDescriptorReleaser> ownReference(owned ? descriptor : nullptr);
  ImageObject* image = New<ImageObject>();
  if (!image) return nullptr;
  image->SetDescriptor(descriptor, owned);
  // The image object has the reference by now; leaving it here as well would release it twice.
  ownReference.Release();
  AttachStates(image, descriptor->IsMask(), false, false);
  image->matrix = GetPlacementMatrix();
  image->CalcBoundingBox();
  return AppendObject(image) ? image : nullptr;
}

// Walks from this level to the root comparing stream addresses. If form A draws B and B draws A
// again, the walk starts at B, finds A one level up and stops the loop.
bool ContentInterpreter::IsFormOnChain(const PdfStream* formStream) const {
  for (const ContentInterpreter* level = this; level; level = level->parent_) {
    if (level->formStream_ == formStream) return true;
  }
  return false;
}

// The count sits in the root, so forms at every depth draw on one budget, and nothing is given
// back when a form ends. ExecuteForm asks last, so a form refused for depth or recursion costs
// nothing.
bool ContentInterpreter::TakeFormBudget() {
  ContentInterpreter* root = this;
  while (root->parent_) root = root->parent_;
  if (root->formBudget_ <= 0) return false;
  --root->formBudget_;
  return true;
}

// A refusal also empties the budget: with 100 bytes left, a request for 150 fails, and a later one
// for 10 fails too.
bool ContentInterpreter::TakeFormBytes(int64_t bytes) {
  ContentInterpreter* root = this;
  while (root->parent_) root = root->parent_;
  if (root->formBytesLeft_ < bytes) {
    root->formBytesLeft_ = 0;
    return false;
  }
  root->formBytesLeft_ -= bytes;
  return true;
}

void ContentInterpreter::ExecuteForm(PdfStream* formStream) {
  // A form that draws itself, directly or through others, or a chain of
  // forms too deep or too many, draws nothing further.
  if (formDepth_ + 1 > kMaxFormDepth || IsFormOnChain(formStream) || !TakeFormBudget()) return;
  // Owned for the scope: the form's parse may unwind.
  OwnedNew<FormObject> object(New<FormObject>());
  if (!object) return;
  FormContent* form = New<FormContent>(document_, pageResources_, formStream);
  if (!form) return;
  // Attached before the parse, so that the scoped object already holds the form if parsing
  // unwinds.
  object->SetForm(form);
  object->formMatrix = GetPlacementMatrix();
  ParseFormContent(form, nullptr, &options_, this);
  object->CalcBoundingBox();
  AttachStates(object.Get(), true, true, true);
  // The BBox is in form space: the form's own /Matrix comes first.
  PdfDictionary* formDict = formStream->GetDict();
  FloatRect box = formDict ? formDict->GetRect("BBox") : FloatRect{};
  if (formDict) box.Transform(formDict->GetMatrix("Matrix"));
  // With a BBox of 0 0 10 10, a /Matrix that doubles and a placement that moves by 5 5, the box
  // becomes 0 0 20 20 and then 5 5 25 25. The other order would give 10 10 30 30.
  box.Transform(object->formMatrix);
  object->formBox = box;
  AppendObject(object.Release());
}

void ContentInterpreter::HandleShadeFill() {
  if (TextOnly()) return;
  Pattern* pattern = LoadPatternResource(GetOperandString(0).AsView(), true);
  if (!pattern || pattern->GetPatternType() != Pattern::kShadingPattern) return;
  ShadingPattern* shading = static_cast<ShadingPattern*>(pattern);
  // The document caches patterns by object alone, so the one found may have been made for use as a
  // pattern colour; it is refused here. Loading waits until this first use.
  if (!shading->IsForSh() || !shading->Load()) return;
  // Owned for the scope: the mesh's box may unwind.
  OwnedNew<ShadingObject> object(New<ShadingObject>());
  if (!object) return;
  object->shading = shading;
  AttachStates(object.Get(), false, false, false);
  object->matrix = GetPlacementMatrix();
  // Without a clip path the shading can reach the whole bounding rectangle.
  FloatRect box = object->clipPath.IsNull() ? boundingRect_ : object->clipPath.GetClipBox();
  const int32_t type = shading->GetShadingType();
  // Types 4 to 7 are meshes, which paint only where their patches or triangles lie, so the box
  // shrinks to them. An axial shading, type 2, keeps the full clip box.
  if (type >= 4 && type <= 7) {
    box.Intersect(GetMeshBBox(shading->GetShadingObject(), type, object->matrix,
                              shading->GetFunctions(), shading->CountFunctions(),
                              shading->GetColorSpace()));
  }
  object->SetBBox(box);
  AppendObject(object.Release());
}

// The three members describe one image and are dropped together, since FinishInlineImage takes a
// dictionary that is set to mean that the kept text belongs to it.
void ContentInterpreter::ReleaseInlineImage() {
  PdfObject::Release(lastInlineDict_);
  lastInlineDict_ = nullptr;
  lastInlineDictText_.Clear();
  lastInlineData_.Clear();
}

// Repeated images get cheaper in two steps: equal dictionary text reuses the parsed dictionary,
// and equal data in an equal state as well only adds a placement to the last group.
void ContentInterpreter::FinishInlineImage(ContentSyntaxMachine& machine) {
  const Matrix matrix = GetPlacementMatrix();
  const ByteStringView text = machine.GetInlineDictText().AsView();
  BinaryBuffer& data = machine.GetInlineData();
  // The raw text is compared before expansion, so /W 8 and /Width 8 count as different and are
  // parsed anew.
  const bool sameText = lastInlineDict_ && SameBytes(lastInlineDictText_, text);
  if (!sameText) {
    ReleaseInlineImage();
    // Parsed from its own copy of the text by a machine of its own: nothing
    // in it runs as an operator or reaches this parse's containers.
    lastInlineDict_ = ContentSyntaxMachine::ParseInlineImageDict(text);
    if (!lastInlineDict_) return;
    ExpandInlineImageDict(lastInlineDict_);
    lastInlineDictText_.CopyData(text.data(), text.GetLength());
    PdfObject* space = lastInlineDict_->GetElement("ColorSpace");
    if (space && space->IsName()) {
      const ByteString spaceName = space->GetString();
      if (spaceName != "DeviceRGB" && spaceName != "DeviceGray" && spaceName != "DeviceCMYK") {
        PdfObject* resource = FindResource("ColorSpace", spaceName.AsView());
        // Cloned because the inline dictionary owns its entries, while the resource stays with the
        // page.
        PdfObject* copy = resource ? resource->Clone() : nullptr;
        if (copy) {
          lastInlineDict_->SetAt("ColorSpace", copy);
        } else {
          lastInlineDict_->RemoveAt("ColorSpace");
        }
      }
    }
  }
  const bool mask = !lastInlineDict_->KeyExist("ColorSpace");
  // Only the last object in the list is considered, which keeps the painting order: three equal
  // images in a row form one group, but a path drawn between them starts a second.
  if (sameText && holder_ && !holder_->GetObjectList().IsEmpty() &&
      SameBytes(lastInlineData_, data.AsView())) {
    PageObject* last = static_cast<PageObject*>(holder_->GetObjectList().GetTail());
    // The same image drawn again in the same state only gains a placement.
    if (last->GetKind() == PageObjectKind::InlineImageGroup &&
        last->generalState == states_->generalState && last->clipPath == states_->clipPath &&
        last->colorState == (mask ? states_->colorState : ColorStateRef()) &&
        last->textState.IsNull() && last->graphState.IsNull() && last->contentMark == marks_) {
      AddPlacement(*static_cast<InlineImageGroup*>(last), matrix);
      return;
    }
  }
  lastInlineData_.CopyData(data.GetBuffer(), data.GetLength());

  // Owned for the scope: every step of making the image may unwind.
  OwnedNew<InlineImageGroup> group(New<InlineImageGroup>());
  if (!group) return;
  // The stream takes its dictionary over, so it gets a clone and lastInlineDict_ stays usable for
  // the next image.
  OwnedObject<PdfObject> dictCopy(lastInlineDict_->Clone());
  const uint32_t size = static_cast<uint32_t>(data.GetLength());
  OwnedBytes bytes(size ? static_cast<uint8_t*>(MemAlloc(size)) : nullptr);
  if (bytes) std::memcpy(bytes.Get(), data.GetBuffer(), size);
  // Null bytes are accepted only for an image without data; with a size above zero they mean that
  // the allocation failed.
  if (dictCopy && (bytes || size == 0)) {
    // The stream takes the bytes and the dictionary over.
    OwnedObject<PdfStream> stream(
        New<PdfStream>(bytes.Get(), bytes ? size : 0, dictCopy->AsDictionary()));
    if (stream) {
      // Let go only once the stream exists; until then the scoped owners free both.
      bytes.Release();
      dictCopy.Detach();
      group->SetBitmap(DecodeInlineImage(document_, stream.Get()));
    }
  }
  AttachStates(group.Get(), mask, false, false);
  AddPlacement(*group.Get(), matrix);
  // A group whose image could not be decoded is appended too, so an equal image after it can join
  // it instead of being decoded again.
  AppendObject(group.Release());
}

}  // namespace vz
