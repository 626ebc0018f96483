// Parsing indirect objects (from the file or out of object streams) and
// rebuilding the object table of a damaged file.

#include <climits>

#include "engine/core/base/memory.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/memory_file_access.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/document_parser.h"
#include "engine/core/parser/object_stream_index.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

using parser_internal::HandlerPause;
using parser_internal::ObjectStream;
using parser_internal::ObjectStreamIndex;
using parser_internal::PositionKeeper;

namespace {
// No object header was read.
constexpr uint32_t kNoHeader = 0xFFFFFFFFu;
}  // namespace

PdfObject* DocumentParser::ParseObjectAt(IndirectObjectHolder* holder, int32_t offset,
                                         uint32_t* headerNum) {
  if (offset < 0) return nullptr;
  PositionKeeper keep(syntax_);
  syntax_.SetPos(offset);
  bool isNumber = false;
  const ByteString num = syntax_.GetNextWord(isNumber);
  if (!isNumber) return nullptr;
  const ByteString gen = syntax_.GetNextWord(isNumber);
  if (!isNumber) return nullptr;
  if (syntax_.GetKeyword() != "obj") return nullptr;
  const uint32_t objNum = static_cast<uint32_t>(WordToInt(num.AsView()));
  if (headerNum) *headerNum = objNum;
  const uint32_t genNum = static_cast<uint32_t>(WordToInt(gen.AsView()));
  const int32_t start = syntax_.GetPos();
  PdfObject* object = syntax_.ReadObject(holder, objNum, genNum);
  if (!object || !syntax_.GetSecurityHandler() || !object->IsStream()) return object;
  const PdfDictionary* dict = object->AsStream()->GetDict();
  // Cross-reference streams are never encrypted, and metadata streams are stored
  // in the clear when the handler says so ("EncryptMetadata" false): read those
  // again as plain.
  const ByteString type = dict ? dict->GetString("Type") : ByteString();
  const bool plain =
      type == "XRef" ||
      (type == "Metadata" && !syntax_.GetSecurityHandler()->IsMetadataEncrypted());
  if (!plain) return object;
  PdfObject::Release(object);
  HandlerPause pause(syntax_);
  syntax_.SetPos(start);
  return syntax_.ReadObject(holder, objNum, genNum);
}

PdfObject* DocumentParser::ParseIndirectObject(IndirectObjectHolder* holder, uint32_t objNum) {
  if (objectsReadable_ && scannedObjectStreams_.GetSize() > 0 &&
      GetObjectType(objNum) == kXRefFree)
    IndexScannedObjectStreams();
  if (objNum >= static_cast<uint32_t>(types_.GetSize())) return nullptr;
  const uint8_t type = types_[objNum];
  if (type == kXRefFile || type == kXRefObjectStream) {
    const uint32_t offset = offsets_[objNum];
    if (offset == 0) return nullptr;
    uint32_t found = kNoHeader;
    PdfObject* object = offset > static_cast<uint32_t>(INT32_MAX)
                            ? nullptr
                            : ParseObjectAt(holder, static_cast<int32_t>(offset), &found);
    if (found == objNum) return object;
    PdfObject::Release(object);
    // The offset holds another object, or none: the table is damaged. A table
    // found by scanning is not scanned again.
    if (rebuilt_) return nullptr;
    RepairTable();
    return ParseIndirectObject(holder, objNum);
  }
  if (type != kXRefCompressed) return nullptr;

  ObjectStream* entry = GetObjectStreamEntry(offsets_[objNum]);
  StreamAccess* access = entry ? &entry->access : nullptr;
  if (!access || !access->GetData() || !access->GetStream()) return nullptr;
  const PdfDictionary* dict = access->GetStream()->GetDict();
  if (!dict) return nullptr;
  const int32_t count = dict->GetInteger("N");
  const int64_t first = dict->GetInteger("First");

  MemoryFileAccess bytes(access->GetData(), access->GetSize());
  SyntaxReader reader;
  reader.AttachFile(&bytes, 0);
  // Its streams would point into the decoded bytes.
  reader.SetStreamsAllowed(false);
  // The pairs are read once; without memory for that, each search reads them.
  ObjectStreamIndex& index = entry->index;
  if (!index.IsBuilt()) {
    index.Build(reader, count);
    reader.SetPos(0);
  }
  int32_t relative = 0;
  bool found = false;
  int32_t i = 0;
  if (index.IsBuilt()) {
    found = index.Find(objNum, relative);
    if (!found && index.IsComplete()) return nullptr;
    i = index.GetCount();
    reader.SetPos(index.GetResumePos());
  }
  for (; !found && i < count; ++i) {
    reader.ReadWord();
    // Pairs that the data does not hold end the search.
    if (reader.GetWordView().IsEmpty()) return nullptr;
    const int32_t num = reader.IsWordNumber() ? WordToInt(reader.GetWordView()) : 0;
    relative = reader.ReadNumber();
    found = static_cast<uint32_t>(num) == objNum;
  }
  if (!found) return nullptr;
  const int64_t at = first + relative;
  if (at < 0 || at > INT32_MAX) return nullptr;
  reader.SetPos(static_cast<int32_t>(at));
  return reader.ReadObject(holder, 0, 0);
}

StreamAccess* DocumentParser::GetObjectStream(uint32_t objNum) {
  ObjectStream* entry = GetObjectStreamEntry(objNum);
  return entry ? &entry->access : nullptr;
}

ObjectStream* DocumentParser::GetObjectStreamEntry(uint32_t objNum) {
  ObjectStream* entry = nullptr;
  if (objectStreams_.Lookup(objNum, entry)) return entry;
  if (!document_) return nullptr;
  PdfObject* object = document_->GetHolder()->GetIndirectObject(objNum);
  if (!object || !object->IsStream()) return nullptr;
  OwnedNew<ObjectStream> hold(New<ObjectStream>());
  if (!hold || !objectStreams_.SetAt(objNum, hold.Get())) return nullptr;
  entry = hold.Release();
  // A stream that cannot be decoded (or stops at a filter of images or an
  // unknown one) stays cached without data.
  if (entry->access.LoadAllData(object) && !entry->access.GetImageFilter().IsEmpty())
    entry->access.LoadAllData(nullptr);
  return entry;
}

namespace {

// Takes later over: it becomes into, or its keys are set in into (later
// dictionaries win, key by key).
void MergeDictionary(PdfDictionary*& into, PdfDictionary* later) {
  if (!into) {
    into = later;
    return;
  }
  OwnedObject<PdfDictionary> hold(later);
  int32_t position = later->GetStartPosition();
  while (position) {
    ByteStringView key;
    PdfObject* value = later->GetNextElement(position, key);
    if (value) into->SetAt(key, value->Clone());
  }
}

}  // namespace

void DocumentParser::MergeTrailer(PdfDictionary* trailer) { MergeDictionary(trailer_, trailer); }

bool DocumentParser::FindNextMarker(int32_t from, int32_t& at, bool& isTrailer) {
  static const char kObj[] = "obj";
  static const char kTrailer[] = "trailer";
  syntax_.SetPos(from);
  int32_t objMatched = 0;
  int32_t trailerMatched = 0;
  uint8_t c = 0;
  while (syntax_.ReadChar(c)) {
    objMatched = c == static_cast<uint8_t>(kObj[objMatched]) ? objMatched + 1 : c == 'o' ? 1 : 0;
    trailerMatched = c == static_cast<uint8_t>(kTrailer[trailerMatched]) ? trailerMatched + 1
                     : c == 't'                                           ? 1
                                                                          : 0;
    const int32_t end = syntax_.GetPos();
    if (objMatched == 3) {
      objMatched = 0;
      const int32_t num = syntax_.ObjectHeaderStart(end - 3);
      syntax_.SetPos(end);
      if (num < 0) continue;
      at = num;
      isTrailer = false;
      return true;
    }
    if (trailerMatched == 7) {
      trailerMatched = 0;
      if (!syntax_.IsWholeWord(end - 7, kTrailer)) {
        syntax_.SetPos(end);
        continue;
      }
      at = end - 7;
      isTrailer = true;
      return true;
    }
  }
  return false;
}

void DocumentParser::ScanObjects(bool takeTrailers) {
  PdfDictionary* xrefDicts = nullptr;
  bool foundTrailer = false;
  int32_t pos = 0;
  int32_t at = 0;
  bool isTrailer = false;
  while (FindNextMarker(pos, at, isTrailer)) {
    syntax_.SetPos(at);
    if (isTrailer) {
      PdfDictionary* trailer = takeTrailers ? ReadTrailer() : nullptr;
      if (trailer) {
        MergeTrailer(trailer);
        foundTrailer = true;
      }
      pos = syntax_.GetPos() > at + 7 ? syntax_.GetPos() : at + 7;
      continue;
    }
    const int32_t num = syntax_.ReadNumber();
    const int32_t gen = syntax_.ReadNumber();
    syntax_.ReadWord();  // "obj"
    const int32_t afterHeader = syntax_.GetPos();
    pos = afterHeader;
    bool recorded = false;
    if (num >= 0) {
      const uint32_t n = static_cast<uint32_t>(num);
      const uint16_t g = static_cast<uint16_t>(gen < 0 ? 0 : gen > 0xFFFF ? 0xFFFF : gen);
      if (n < static_cast<uint32_t>(types_.GetSize()) && offsets_[n] != 0) {
        // A later header wins unless it has a lower generation.
        if (gen >= gens_[n]) {
          offsets_[n] = static_cast<uint32_t>(at);
          types_[n] = kXRefFile;
          gens_[n] = g;
          recorded = true;
        }
      } else if (EnsureEntry(n)) {
        offsets_[n] = static_cast<uint32_t>(at);
        types_[n] = kXRefFile;
        gens_[n] = g;
        recorded = true;
      }
      // Numbers beyond what the file can hold are damage: nothing recorded.
    }
    OwnedObject<PdfObject> object(syntax_.ReadObject(nullptr, 0, 0));
    PdfStream* stream = object ? object->AsStream() : nullptr;
    if (!stream) continue;  // the scan goes on inside: a damaged object may hide others
    // A stream's data is stepped over: its bytes are not PDF syntax.
    pos = syntax_.GetPos();
    const PdfDictionary* dict = stream->GetDict();
    const ByteString type = dict ? dict->GetString("Type") : ByteString();
    if (type == "ObjStm" && recorded) {
      scannedObjectStreams_.Add(static_cast<uint32_t>(num));
    } else if (type == "XRef" && takeTrailers) {
      PdfObject* copy = dict->Clone();
      if (copy) MergeDictionary(xrefDicts, copy->AsDictionary());
    }
  }
  // A file of cross-reference streams keeps its trailer keys in them.
  if (takeTrailers && !foundTrailer && xrefDicts) {
    MergeTrailer(xrefDicts);
    xrefDicts = nullptr;
  }
  PdfObject::Release(xrefDicts);
}

bool DocumentParser::RebuildXRef() {
  rebuilt_ = true;
  ClearTable();
  scannedObjectStreams_.SetSize(0);
  ReplaceTrailer(nullptr);
  HandlerPause pause(syntax_);
  ScanObjects(true);
  return true;
}

void DocumentParser::RepairTable() {
  if (rebuilt_) return;
  rebuilt_ = true;
  repaired_ = true;
  ClearTable();
  scannedObjectStreams_.SetSize(0);
  HandlerPause pause(syntax_);
  PositionKeeper keep(syntax_);
  ScanObjects(false);
}

void DocumentParser::IndexScannedObjectStreams() {
  // Taken first, so that the object requests below do not come back here.
  UInt32Array streams;
  const bool copied = streams.Append(scannedObjectStreams_);
  scannedObjectStreams_.SetSize(0);
  if (!copied) return;
  const int32_t count = streams.GetSize();
  for (int32_t s = 0; s < count; ++s) {
    const uint32_t container = streams[s];
    if (GetObjectType(container) != kXRefFile && GetObjectType(container) != kXRefObjectStream)
      continue;
    const uint32_t where = offsets_[container];
    ObjectStream* entry = GetObjectStreamEntry(container);
    const StreamAccess* access = entry ? &entry->access : nullptr;
    const PdfDictionary* dict =
        access && access->GetData() && access->GetStream() ? access->GetStream()->GetDict() : nullptr;
    if (!dict) continue;
    MemoryFileAccess bytes(access->GetData(), access->GetSize());
    SyntaxReader reader;
    reader.AttachFile(&bytes, 0);
    const int32_t pairs = dict->GetInteger("N");
    for (int32_t i = 0; i < pairs; ++i) {
      reader.ReadWord();
      if (reader.GetWordView().IsEmpty() || !reader.IsWordNumber()) break;
      const int32_t num = WordToInt(reader.GetWordView());
      reader.ReadNumber();
      if (num <= 0 || static_cast<uint32_t>(num) == container) continue;
      const uint32_t n = static_cast<uint32_t>(num);
      if (!EnsureEntry(n)) continue;
      // The copy later in the file wins: a plain one at its own offset, a
      // compressed one at its object stream's.
      const uint8_t type = types_[n];
      uint32_t current = 0;
      if (type == kXRefFile || type == kXRefObjectStream)
        current = offsets_[n];
      else if (type == kXRefCompressed)
        current = GetObjectOffset(offsets_[n]);
      else if (type != kXRefFree)
        continue;
      if (type != kXRefFree && current >= where) continue;
      types_[n] = kXRefCompressed;
      offsets_[n] = container;
    }
  }
  MarkObjectStreams();
}

}  // namespace vz
