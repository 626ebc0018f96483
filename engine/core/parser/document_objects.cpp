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

PdfObject* DocumentParser::ParseObjectAt(IndirectObjectHolder* holder, int32_t offset) {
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
  if (objNum >= static_cast<uint32_t>(types_.GetSize())) return nullptr;
  const uint8_t type = types_[objNum];
  if (type == kXRefFile || type == kXRefObjectStream) {
    const uint32_t offset = offsets_[objNum];
    if (offset == 0 || offset > static_cast<uint32_t>(INT32_MAX)) return nullptr;
    return ParseObjectAt(holder, static_cast<int32_t>(offset));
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
  // A stream that cannot be decoded stays cached without data.
  entry->access.LoadAllData(object);
  return entry;
}

void DocumentParser::MergeTrailer(PdfDictionary* trailer) {
  if (!trailer_) {
    trailer_ = trailer;
    return;
  }
  // Later trailers win, key by key.
  OwnedObject<PdfDictionary> later(trailer);
  int32_t position = later->GetStartPosition();
  while (position) {
    ByteStringView key;
    PdfObject* value = later->GetNextElement(position, key);
    if (value) trailer_->SetAt(key, value->Clone());
  }
}

bool DocumentParser::ScanObjects(int32_t& lastXRefStream) {
  syntax_.SetPos(0);
  syntax_.SkipWhiteSpace();
  bool foundTrailer = false;
  for (;;) {
    const int32_t pos = syntax_.GetPos();
    const int32_t num = syntax_.ReadNumber();
    const int32_t gen = syntax_.ReadNumber();
    if (syntax_.GetKeyword() == "obj") {
      if (num >= 0) {
        const uint32_t n = static_cast<uint32_t>(num);
        const uint16_t g = static_cast<uint16_t>(gen < 0 ? 0 : gen > 0xFFFF ? 0xFFFF : gen);
        if (n < static_cast<uint32_t>(types_.GetSize()) && offsets_[n] != 0) {
          // A later header wins unless it has a lower generation.
          if (gen >= gens_[n]) {
            offsets_[n] = static_cast<uint32_t>(pos);
            gens_[n] = g;
          }
        } else if (EnsureEntry(n)) {
          offsets_[n] = static_cast<uint32_t>(pos);
          types_[n] = kXRefFile;
          gens_[n] = g;
        }
        // Numbers beyond what the file can hold are damage: nothing recorded.
      }
      {
        OwnedObject<PdfObject> object(syntax_.ReadObject(nullptr, 0, 0));
        PdfStream* stream = object ? object->AsStream() : nullptr;
        if (stream && stream->GetDict() && stream->GetDict()->GetString("Type") == "XRef")
          lastXRefStream = pos;
      }
      // Normally "endobj"; when it is missing, the next object starts here.
      const int32_t afterObject = syntax_.GetPos();
      if (syntax_.GetKeyword() != "endobj") syntax_.SetPos(afterObject);
      continue;
    }

    syntax_.SetPos(pos);
    if (!syntax_.SearchKeyword("trailer", true, true, 0)) break;
    PdfDictionary* trailer = ReadTrailer();
    if (!trailer) return foundTrailer;
    MergeTrailer(trailer);
    foundTrailer = true;
    if (syntax_.FindForward("%EOF", 0) < 0) break;
  }
  return true;
}

bool DocumentParser::RebuildXRef() {
  rebuilt_ = true;
  ClearTable();
  ReplaceTrailer(nullptr);
  HandlerPause pause(syntax_);
  int32_t lastXRefStream = -1;
  const bool scanned = ScanObjects(lastXRefStream);
  if (trailer_) return scanned;

  // The scan can step over a trailer (an object that never ends swallows
  // it): look for every trailer on its own.
  syntax_.SetPos(0);
  while (syntax_.SearchKeyword("trailer", true, true, 0)) {
    const int32_t at = syntax_.GetPos();
    if (PdfDictionary* trailer = ReadTrailer()) MergeTrailer(trailer);
    if (syntax_.GetPos() <= at) syntax_.SetPos(at + 7);
  }
  if (trailer_) return true;

  // A file of cross-reference streams whose "startxref" is lost: its newest
  // stream still tells where every object is.
  if (lastXRefStream >= 0) {
    if (LoadXRefStreams(lastXRefStream)) return true;
    ClearTable();
    ReplaceTrailer(nullptr);
    ScanObjects(lastXRefStream);
  }
  return scanned;
}

}  // namespace vz
