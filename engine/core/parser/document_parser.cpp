/*
 * Opens a PDF file and builds the table that says where each object lives: offsets_, types_ and
 * gens_, three arrays indexed by object number, with the trailer dictionary beside them.
 * LoadDocument tries the chain of classic tables, then the chain of cross-reference streams, then
 * a scan of the file. Only then does it create the Document, set up decryption and load the
 * catalogue, since each step reads objects through the one before. A catalogue without a page tree
 * leads to a full rebuild, unless one has been made already. ParseIndirectObject later reads
 * objects by this table.
 */
#include "engine/core/parser/document_parser.h"

#include <climits>
#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/base/owned.h"
#include "engine/core/crypto/security_handler.h"
#include "engine/core/objects/file_access.h"
#include "engine/core/objects/char_class.h"
#include "engine/core/objects/indirect_object_holder.h"
#include "engine/core/objects/owned_object.h"
#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_reference.h"
#include "engine/core/objects/pdf_stream.h"
#include "engine/core/objects/stream_access.h"
#include "engine/core/parser/document.h"
#include "engine/core/parser/object_stream_index.h"
#include "engine/core/parser/parser_util.h"

namespace vz {

using parser_internal::HandlerPause;
using parser_internal::OffsetSet;

namespace {

// A classic table entry, "oooooooooo ggggg n" and two end-of-line bytes: the
// offset's ten digits, the generation's five and the kind ('n' in use, 'f' free).
constexpr int32_t kXRefEntrySize = 20;
constexpr int32_t kXRefOffsetDigits = 10;
constexpr int32_t kXRefGenStart = 11;
constexpr int32_t kXRefGenEnd = 16;
// In "0000000017 00000 n" the offset fills columns 0 to 9, the generation 11 to 15 and the kind
// column 17; kXRefGenEnd is one past the last generation digit.
constexpr int32_t kXRefKindColumn = 17;
// The fields of a cross-reference stream entry, in the order of its W array:
// the entry's type (0 free, 1 in the file, 2 in an object stream), then the
// offset or the object stream's number, then the generation or the index in
// the object stream.
enum XRefStreamField : int32_t {
  kXRefFieldType = 0,
  kXRefFieldOffset = 1,
  kXRefFieldGenOrIndex = 2,
  // Also the shortest W array that ReadXRefStream accepts; fields past the third only add to the
  // size of an entry.
  kXRefFieldCount = 3,
};
// Widths of a cross-reference stream field beyond this are damage.
constexpr int64_t kMaxXRefFieldWidth = 32;

// One classic section of the Prev chain: where its "xref" keyword stands, and the XRefStm offset
// from its trailer, with 0 for no stream to read.
struct ChainSection {
  int32_t offset;
  int32_t xrefStream;
};

}  // namespace

// Returns the position of the first "%PDF", which may start at kMaxHeaderOffset at the latest, or
// -1 for a null file, fewer than four bytes, a failed read or no match. A 10-byte file is tested
// at positions 0 to 6, so the comparison stays inside the bytes read.
int32_t FindPdfHeader(FileAccess* file) {
  if (!file) return -1;
  const uint32_t size = file->GetSize();
  uint8_t buffer[DocumentParser::kMaxHeaderOffset + 4];
  uint32_t n = sizeof(buffer);
  if (size < n) n = size;
  if (n < 4 || !file->ReadAt(0, buffer, n)) return -1;
  for (uint32_t i = 0; i + 4 <= n; ++i) {
    if (std::memcmp(buffer + i, "%PDF", 4) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

// The caller must make sure that n bytes are there. Bytes 01 02 03 give 0x010203; n of 0 gives 0,
// and of more than four bytes only the last four count, because the earlier ones are shifted out.
uint32_t ReadBigEndian(const uint8_t* bytes, int32_t n) {
  uint32_t value = 0;
  for (int32_t i = 0; i < n; ++i) value = (value << 8) | bytes[i];
  return value;
}

DocumentParser::DocumentParser() : objectStreams_(10) { syntax_.SetDecodeBudget(&decodeBudget_); }

DocumentParser::~DocumentParser() { CloseParser(); }

// Members are cleared before what they pointed to is deleted, so code that runs during a deletion
// finds null and not a dying object. The documents go first, while the file, the trailer and the
// security handler still exist. LoadDocument calls this too, so the parser can be used again.
void DocumentParser::CloseParser() {
  Document* document = document_;
  document_ = nullptr;
  Delete(document);
  document = retiredDocument_;
  retiredDocument_ = nullptr;
  Delete(document);
  DestroyObjectStreams();
  PdfObject::Release(trailer_);
  trailer_ = nullptr;
  PdfObject::Release(retiredTrailer_);
  retiredTrailer_ = nullptr;
  encryptDict_ = nullptr;
  rebuilt_ = false;
  repaired_ = false;
  objectsReadable_ = false;
  scannedObjectStreams_.SetSize(0);
  decodeBudget_.Reset();
  FileAccess* file = file_;
  file_ = nullptr;
  // The reader lets go of the file before the file is released, and below of the handler before
  // that is deleted.
  syntax_.AttachFile(nullptr, 0);
  if (file) file->Release();
  syntax_.SetSecurityHandler(nullptr);
  SecurityHandler* security = security_;
  security_ = nullptr;
  Delete(security);
}

// The map holds plain pointers that the parser owns, so they must be deleted before RemoveAll
// forgets them.
void DocumentParser::DestroyObjectStreams() {
  Position position = objectStreams_.GetStartPosition();
  uint32_t key = 0;
  parser_internal::ObjectStream* entry = nullptr;
  while (objectStreams_.GetNextAssoc(position, key, entry)) Delete(entry);
  objectStreams_.RemoveAll();
}

// Ties the table's size to the file's, so that a damaged Size or object number cannot demand a
// huge allocation: a file of 1000 bytes may have 500 objects plus the slack.
uint32_t DocumentParser::MaxObjectCount() const {
  return syntax_.GetFileSize() / 2 + kObjectCountSlack;
}

void DocumentParser::ClearTable() {
  offsets_.SetSize(0);
  types_.SetSize(0);
  gens_.SetSize(0);
}

// A count over the limit is cut, not refused, so success does not mean that the table has count
// entries. The three arrays are kept at the same length because an index checked against types_ is
// used on all of them.
bool DocumentParser::ResizeTable(int64_t count) {
  if (count < 0) count = 0;
  if (count > MaxObjectCount()) count = MaxObjectCount();
  const int32_t n = static_cast<int32_t>(count);
  return offsets_.SetSize(n) && types_.SetSize(n) && gens_.SetSize(n);
}

// Only grows the table: object 7 with five entries present makes it eight long. Unlike ResizeTable
// it refuses a number over the limit, so after true the entry can be indexed.
bool DocumentParser::EnsureEntry(uint32_t objNum) {
  if (objNum >= MaxObjectCount()) return false;
  if (objNum < static_cast<uint32_t>(types_.GetSize())) return true;
  return ResizeTable(static_cast<int64_t>(objNum) + 1);
}

uint8_t DocumentParser::GetObjectType(uint32_t objNum) const {
  return objNum < static_cast<uint32_t>(types_.GetSize()) ? types_[objNum] : 0;
}

// For a compressed object this is the number of its object stream, not a position in the file.
uint32_t DocumentParser::GetObjectOffset(uint32_t objNum) const {
  return objNum < static_cast<uint32_t>(offsets_.GetSize()) ? offsets_[objNum] : 0;
}

uint16_t DocumentParser::GetObjectGenNum(uint32_t objNum) const {
  return objNum < static_cast<uint32_t>(gens_.GetSize()) ? gens_[objNum] : 0;
}

// Takes ownership of the new trailer, which may be null, as it is when a rebuild starts.
void DocumentParser::ReplaceTrailer(PdfDictionary* trailer) {
  PdfDictionary* old = trailer_;
  trailer_ = trailer;
  if (!old || old == trailer) return;
  // The security handler borrows a direct Encrypt dictionary from the trailer
  // it came in: that trailer lives on until the parser closes.
  if (encryptDict_ && !encryptDict_->IsIndirect()) {
    PdfObject::Release(retiredTrailer_);
    retiredTrailer_ = old;
    return;
  }
  PdfObject::Release(old);
}

// Takes the file over once it is not null: an empty one is released here, any other is held until
// CloseParser, even when loading fails. An earlier document is closed only after the header check.
int32_t DocumentParser::LoadDocument(FileAccess* file) {
  if (!file) return kLoadFormatError;
  int32_t header = FindPdfHeader(file);
  if (header < 0) {
    if (file->GetSize() == 0) {
      file->Release();
      return kLoadFormatError;
    }
    // Junk before the header, or a header that is damaged: the file is read
    // from its start, and only the rebuild can tell whether it holds a
    // document.
    header = 0;
  }
  CloseParser();
  file_ = file;
  path_ = file->GetPath();
  syntax_.AttachFile(file, static_cast<uint32_t>(header));
  decodeBudget_.Reset(file->GetSize());

  // Every failure of the cross-reference road ends in the rebuild: a missing
  // "startxref", a word after it that is not a number, and sections that
  // cannot be read.
  bool loaded = false;
  // Positions in the reader count from the header. A 1000-byte file with its header at 12 ends at
  // 988, and the search starts at 979, the last place where the nine letters of "startxref" fit.
  const int32_t relativeSize =
      static_cast<int32_t>(syntax_.GetFileSize() - static_cast<uint32_t>(header));
  syntax_.SetPos(relativeSize - 9 > 0 ? relativeSize - 9 : 0);
  if (syntax_.SearchKeyword("startxref", true, false, kStartXRefSearchLimit)) {
    syntax_.SetPos(syntax_.GetPos() + 9);
    bool isNumber = false;
    const ByteString word = syntax_.GetNextWord(isNumber);
    if (isNumber) {
      const int32_t offset = WordToInt(word.AsView());
      // What a failed attempt leaves in the table does no harm: the newest stream section replaces
      // trailer and table, and the rebuild clears both.
      loaded = LoadXRefTables(offset) || LoadXRefStreams(offset);
    }
  }
  // RebuildXRef returns true whatever the scan finds; a scan that met no trailer shows in the test
  // of trailer_ that follows.
  if (!loaded && !RebuildXRef()) return kLoadFormatError;
  if (!trailer_) return kLoadFormatError;
  trailer_->RemoveAt("Prev");
  trailer_->RemoveAt("XRefStm");

  // Needed before the security set-up, which finds an indirect Encrypt dictionary through the
  // document's holder.
  document_ = New<Document>(this);
  if (!document_) return kLoadFormatError;
  int32_t result = SetUpSecurity();
  if (result != kLoadOk) return result;
  // From here ParseIndirectObject may index the object streams found by a scan. Earlier, they
  // would be decoded without the security handler.
  objectsReadable_ = true;
  document_->LoadDocInfo();
  if (GetRootObjNum() != 0 && CatalogUsable()) return kLoadOk;

  // A scan that gathered the trailers too has had its say.
  if (rebuilt_ && !repaired_)
    return GetRootObjNum() != 0 && document_->GetRoot() ? kLoadOk : kLoadFormatError;

  // No usable catalogue: the table or the trailer is damaged.
  objectsReadable_ = false;
  // Also reached after RepairTable, whose scan steps over trailers; this one gathers them, so it
  // can still find another Root.
  if (!RebuildXRef() || !trailer_ || GetRootObjNum() == 0) return kLoadFormatError;
  trailer_->RemoveAt("Prev");
  trailer_->RemoveAt("XRefStm");
  // Nothing parsed through the damaged table stays.
  if (!RenewDocument()) return kLoadFormatError;
  // A handler from the first round is kept, with the dictionary it borrows. Without one, the
  // rebuilt trailer may be the first to name an Encrypt dictionary.
  if (!security_) {
    result = SetUpSecurity();
    if (result != kLoadOk) return result;
  }
  objectsReadable_ = true;
  document_->LoadDocInfo();
  return document_->GetRoot() ? kLoadOk : kLoadFormatError;
}

// Needs trailer_ and document_. An Encrypt entry that is absent or leads to no dictionary counts
// as no encryption. The dictionary is read before the reader has a handler, so its own strings
// come out as stored.
int32_t DocumentParser::SetUpSecurity() {
  PdfDictionary* encrypt = nullptr;
  if (PdfObject* value = trailer_->GetElement("Encrypt")) {
    if (value->IsDictionary()) {
      encrypt = value->AsDictionary();
    } else if (PdfReference* ref = value->AsReference()) {
      PdfObject* target = document_->GetHolder()->GetIndirectObject(ref->GetRefObjNum());
      encrypt = target ? target->AsDictionary() : nullptr;
    }
  }
  return encrypt ? LoadSecurity(encrypt) : kLoadOk;
}

// The cached object streams go first because they were loaded from stream objects that the old
// document's holder gave out.
bool DocumentParser::RenewDocument() {
  DestroyObjectStreams();
  Document* old = document_;
  document_ = nullptr;
  if (security_) {
    // The handler may borrow its Encrypt dictionary from the old objects.
    Delete(retiredDocument_);
    retiredDocument_ = old;
  } else {
    Delete(old);
  }
  document_ = New<Document>(this);
  return document_ != nullptr;
}

// Stricter than having a Root: a catalogue without a Pages dictionary makes LoadDocument rebuild
// the table.
bool DocumentParser::CatalogUsable() const {
  PdfDictionary* root = document_ ? document_->GetRoot() : nullptr;
  return root && root->GetDict("Pages");
}

int32_t DocumentParser::LoadSecurity(PdfDictionary* encrypt) {
  if (encrypt->GetString("Filter") != "Standard") return kLoadSecurityError;
  // Borrowed from the trailer or the document's objects; ReplaceTrailer looks at it to decide
  // whether an old trailer must be kept.
  encryptDict_ = encrypt;
  security_ = CreateStandardSecurityHandler();
  if (!security_) return kLoadSecurityError;
  if (!security_->OnInit(encrypt, GetIDArray(), password_.AsView())) {
    // The handler tells a refused password from an encryption it cannot read.
    const int32_t why = security_->GetInitResult();
    SecurityHandler* security = security_;
    security_ = nullptr;
    Delete(security);
    return why == kSecurityUnsupported ? kLoadSecurityError : kLoadPasswordError;
  }
  // The reader gets the handler only once it has accepted the password.
  syntax_.SetSecurityHandler(security_);
  return kLoadOk;
}

// Works in two passes. The first skips the entries and follows Prev through the trailers to
// collect the sections; the second reads the entries from the oldest section on, so that newer
// ones overwrite older ones. With sections at 9000, 5000 and 100, the chain is collected in that
// order and read as 100, 5000, 9000.
bool DocumentParser::LoadXRefTables(int32_t offset) {
  if (!ReadXRefTable(offset, 0, true, false)) return false;
  PdfDictionary* trailer = ReadTrailer();
  if (!trailer) return false;
  ReplaceTrailer(trailer);
  const int32_t size = trailer_->GetInteger("Size");
  if (size <= 0) return false;
  // Size is only the starting length: ReadXRefTable grows the table for entries past it.
  ClearTable();
  if (!ResizeTable(size)) return false;

  // Newest section first; they are read from the oldest.
  TypedArray<ChainSection> chain;
  OffsetSet seen;
  if (chain.Add(ChainSection{offset, trailer_->GetInteger("XRefStm")}) < 0 ||
      !seen.Insert(offset))
    return false;
  int32_t prev = trailer_->GetInteger("Prev");
  OwnedObject<PdfDictionary> older;
  // A Prev that leads back to a section already seen ends the walk without failing, so a loop such
  // as 9000, 5000, 9000 yields two sections.
  while (prev != 0 && !seen.Contains(prev)) {
    if (!seen.Insert(prev) || !ReadXRefTable(prev, 0, true, false)) return false;
    older.Reset(ReadTrailer());
    if (!older) return false;
    if (chain.Add(ChainSection{prev, older->GetInteger("XRefStm")}) < 0) return false;
    prev = older->GetInteger("Prev");
  }
  older.Reset();

  // A cross-reference stream named by several sections is read for the
  // oldest of them only: reading it again for each would cost a pass over its
  // entries per section.
  OffsetSet streamsRead;
  for (int32_t i = chain.GetSize() - 1; i >= 0; --i) {
    int32_t xrefStream = chain[i].xrefStream;
    if (xrefStream != 0) {
      if (streamsRead.Contains(xrefStream))
        xrefStream = 0;
      else if (!streamsRead.Insert(xrefStream))
        return false;
    }
    // The last argument is true for the oldest section only, whose first subsection is taken to
    // start at object 0 whatever number it gives.
    if (!ReadXRefTable(chain[i].offset, xrefStream, false, i == chain.GetSize() - 1)) return false;
  }
  MarkObjectStreams();
  return true;
}

// A compressed entry keeps its container's number in offsets_: if object 12 has 40 there and entry
// 40 is a plain file object, entry 40 is marked. It runs after all sections are read, as a later
// one may change either entry, and repeating it changes nothing more.
void DocumentParser::MarkObjectStreams() {
  const int32_t size = types_.GetSize();
  for (int32_t n = 0; n < size; ++n) {
    if (types_[n] != kXRefCompressed) continue;
    const uint32_t container = offsets_[n];
    if (container < static_cast<uint32_t>(size) && types_[container] == kXRefFile)
      types_[container] = kXRefObjectStream;
  }
}

// With skip the entries are only stepped over. On success the reader stands before the first word
// that is not a number, where ReadTrailer expects "trailer". An xrefStreamOffset of 0 means no
// stream.
bool DocumentParser::ReadXRefTable(int32_t offset, int32_t xrefStreamOffset, bool skip,
                                   bool zeroFirst) {
  if (offset < 0) return false;
  syntax_.SetPos(offset);
  if (syntax_.GetKeyword() != "xref") return false;
  const int64_t end = static_cast<int64_t>(syntax_.GetFileSize()) - syntax_.GetHeaderOffset();
  bool first = true;
  OwnedBytes batch;

  for (;;) {
    const int32_t before = syntax_.GetPos();
    bool isNumber = false;
    const ByteString word = syntax_.GetNextWord(isNumber);
    if (word.IsEmpty()) return false;
    if (!isNumber) {
      syntax_.SetPos(before);
      break;
    }
    int64_t start = WordToInt(word.AsView());
    if (first && zeroFirst) start = 0;
    first = false;
    const int32_t count = syntax_.ReadNumber();
    if (count < 0 || start < 0) return false;
    syntax_.SkipWhiteSpace();
    const int32_t entries = syntax_.GetPos();
    // Worked out in 64 bits because a damaged count can be large: 200000000 entries would take
    // 4000000000 bytes, more than an int32_t holds. The check against the end also comes before
    // memory is taken for the entries.
    const int64_t entriesEnd = static_cast<int64_t>(entries) + int64_t{kXRefEntrySize} * count;
    if (entries < 0 || entriesEnd > end) return false;

    if (!skip && count > 0) {
      if (start + count > MaxObjectCount()) return false;
      // Growing to the last object here lets the loop index the arrays unchecked: start 3 and
      // count 4 cover objects 3 to 6.
      if (!EnsureEntry(static_cast<uint32_t>(start + count - 1))) return false;
      if (!batch) {
        batch.Reset(static_cast<uint8_t*>(MemAlloc(kXRefBatch * kXRefEntrySize)));
        if (!batch) return false;
      }
      for (int32_t done = 0; done < count;) {
        const int32_t n = count - done < kXRefBatch ? count - done : kXRefBatch;
        syntax_.SetPos(entries + done * kXRefEntrySize);
        if (!syntax_.ReadBlock(batch.Get(), static_cast<uint32_t>(n * kXRefEntrySize))) return false;
        for (int32_t j = 0; j < n; ++j) {
          const uint8_t* entry = batch.Get() + j * kXRefEntrySize;
          const uint32_t objNum = static_cast<uint32_t>(start + done + j);
          // A free entry wipes what an older section set, so an object deleted by an update stays
          // deleted.
          if (entry[kXRefKindColumn] == 'f') {
            offsets_[objNum] = 0;
            types_[objNum] = kXRefFree;
            continue;
          }
          // The offset: an optional run of spaces and up to ten digits.
          int32_t k = 0;
          while (k < kXRefOffsetDigits && entry[k] == ' ') ++k;
          uint32_t value = 0;
          int32_t digits = 0;
          for (; k < kXRefOffsetDigits && IsDigitChar(entry[k]); ++k, ++digits)
            value = value * 10 + (entry[k] - '0');
          // Zero counts only when written as ten digits. A field of blanks or letters also yields
          // 0, and that fails the section.
          if (value == 0) {
            for (int32_t m = 0; m < kXRefOffsetDigits; ++m) {
              if (!IsDigitChar(entry[m])) return false;
            }
          }
          uint32_t gen = 0;
          for (int32_t m = kXRefGenStart; m < kXRefGenEnd && IsDigitChar(entry[m]); ++m)
            gen = gen * 10 + (entry[m] - '0');
          // The generation's five digits can reach 99999, so it is cut to the 65535 that gens_ can
          // hold.
          offsets_[objNum] = value;
          types_[objNum] = kXRefFile;
          gens_[objNum] = static_cast<uint16_t>(gen > 0xFFFF ? 0xFFFF : gen);
        }
        done += n;
      }
    }
    // Moves past the entries whether they were read or skipped: three entries at 120 end at 180.
    syntax_.SetPos(static_cast<int32_t>(entriesEnd));
  }

  if (xrefStreamOffset != 0) {
    const int32_t after = syntax_.GetPos();
    int32_t prev = 0;
    // Comes after the section's own entries and fills only objects that are still free, such as
    // those the classic table lists as free. The stream's Prev is ignored; the trailers lead the
    // chain.
    if (!ReadXRefStream(xrefStreamOffset, prev, false)) return false;
    syntax_.SetPos(after);
  }
  return true;
}

// The caller owns the dictionary. Null means that the next word is not "trailer" or that no
// dictionary follows it.
PdfDictionary* DocumentParser::ReadTrailer() {
  if (syntax_.GetKeyword() != "trailer") return nullptr;
  PdfObject* object = syntax_.ReadObject(nullptr, 0, 0);
  if (!object) return nullptr;
  if (!object->IsDictionary()) {
    PdfObject::Release(object);
    return nullptr;
  }
  return object->AsDictionary();
}

// Reads from the newest section to the oldest, the reverse of LoadXRefTables, so here an entry
// already set is left alone. Only the first section supplies the trailer and the table's size.
bool DocumentParser::LoadXRefStreams(int32_t offset) {
  int32_t prev = 0;
  if (!ReadXRefStream(offset, prev, true)) return false;
  OffsetSet seen;
  if (!seen.Insert(offset)) return false;
  while (prev != 0 && !seen.Contains(prev)) {
    if (!seen.Insert(prev)) return false;
    const int32_t at = prev;
    prev = 0;
    if (!ReadXRefStream(at, prev, false)) return false;
  }
  MarkObjectStreams();
  // Object streams cached through an earlier table are owned here: the fresh
  // hash table must not drop them.
  DestroyObjectStreams();
  objectStreams_.InitHashTable(101, false);
  return true;
}

// Sets prev as soon as the dictionary is known, before the entries are checked. Fails on a damaged
// dictionary or undecodable data, but accepts data that stops early.
bool DocumentParser::ReadXRefStream(int32_t offset, int32_t& prev, bool newest) {
  if (offset < 0) return false;
  OwnedObject<PdfObject> object(ParseObjectAt(nullptr, offset));
  PdfStream* stream = object ? object->AsStream() : nullptr;
  PdfDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) return false;
  prev = dict->GetInteger("Prev");
  const int32_t size = dict->GetInteger("Size");
  if (size < 0) return false;

  if (newest) {
    // The stream is freed on return while the trailer lives on, so the trailer needs its own copy.
    PdfObject* copy = dict->Clone();
    if (!copy) return false;
    ReplaceTrailer(copy->AsDictionary());
    ClearTable();
    if (!ResizeTable(size)) return false;
  }

  PdfArray* widthArray = dict->GetArray("W");
  if (!widthArray || widthArray->GetCount() < kXRefFieldCount) return false;
  int64_t widths[kXRefFieldCount] = {0, 0, 0};
  int64_t entrySize = 0;
  for (int32_t i = 0; i < widthArray->GetCount(); ++i) {
    const int64_t width = widthArray->GetInteger(i);
    if (width < 0 || width > kMaxXRefFieldWidth) return false;
    if (i < kXRefFieldCount) widths[i] = width;
    entrySize += width;
  }
  // An entry size of zero would never use up the data. With W of 1 2 1 the size is 4, and the
  // bytes 01 03 E8 00 mean type 1 at offset 1000.
  if (entrySize == 0 || entrySize > kMaxXRefFieldWidth * 4) return false;

  // Data that stops at a filter of images or an unknown one is not decoded.
  StreamAccess access;
  if (!access.LoadAllData(stream) || !access.GetImageFilter().IsEmpty()) return false;
  const uint8_t* data = access.GetData();
  const uint64_t dataSize = data ? access.GetSize() : 0;

  PdfArray* index = dict->GetArray("Index");
  // Index holds pairs of first object and count: 0 1 10 3 covers objects 0, 10, 11 and 12. Without
  // it one pair runs from 0 to Size, and an odd last number is ignored.
  const int32_t pairs = index ? index->GetCount() / 2 : 1;
  const uint64_t tableSize = static_cast<uint32_t>(types_.GetSize());
  uint64_t at = 0;
  for (int32_t p = 0; p < pairs; ++p) {
    const int64_t first = index ? index->GetInteger(2 * p) : 0;
    const int64_t count = index ? index->GetInteger(2 * p + 1) : size;
    if (first < 0 || count < 0) continue;
    for (int64_t k = 0; k < count; ++k) {
      // Entries that the data does not hold end the section.
      if (at + static_cast<uint64_t>(entrySize) > dataSize) return true;
      const uint8_t* entry = data + at;
      // Advances before the object number is tested, so skipped entries still use up their bytes
      // and the following ones stay aligned.
      at += static_cast<uint64_t>(entrySize);
      const uint64_t objNum = static_cast<uint64_t>(first + k);
      if (objNum >= tableSize) continue;
      const int32_t typeWidth = static_cast<int32_t>(widths[kXRefFieldType]);
      const int32_t offsetWidth = static_cast<int32_t>(widths[kXRefFieldOffset]);
      // Without a type field every entry is in the file.
      const uint32_t type = typeWidth ? ReadBigEndian(entry, typeWidth) : uint32_t{kXRefFile};
      const uint32_t field2 = ReadBigEndian(entry + typeWidth, offsetWidth);
      // Sections come newest first: an entry that a newer one set stays.
      const int32_t n = static_cast<int32_t>(objNum);
      if (types_[n] != kXRefFree) continue;
      if (type == kXRefFree) {
        offsets_[n] = 0;
      } else if (type == kXRefFile) {
        offsets_[n] = field2;
        types_[n] = kXRefFile;
      } else {
        // For a compressed object this is the object stream's number. Its index there is not kept,
        // since ParseIndirectObject searches the stream's pairs by object number.
        offsets_[n] = field2;
        // Types past 2 are reserved: such objects read as null.
        types_[n] = type == kXRefCompressed ? kXRefCompressed : kXRefReserved;
      }
    }
  }
  return true;
}

// Returns 0 when Root is missing or is not a reference, which LoadDocument takes as having no
// catalogue.
uint32_t DocumentParser::GetRootObjNum() {
  PdfObject* root = trailer_ ? trailer_->GetElement("Root") : nullptr;
  PdfReference* ref = root ? root->AsReference() : nullptr;
  return ref ? ref->GetRefObjNum() : 0;
}

uint32_t DocumentParser::GetInfoObjNum() {
  PdfObject* info = trailer_ ? trailer_->GetElement("Info") : nullptr;
  PdfReference* ref = info ? info->AsReference() : nullptr;
  return ref ? ref->GetRefObjNum() : 0;
}

// The highest number in the table, free entries included; -1 when the table is empty.
int32_t DocumentParser::GetLastObjNum() { return types_.GetSize() - 1; }

// Resolves a reference once: the parsed object replaces it in the trailer, which then owns it, and
// a reference that leads nowhere is removed. Null also when ID is something other than an array.
PdfArray* DocumentParser::GetIDArray() {
  PdfObject* id = trailer_ ? trailer_->GetElement("ID") : nullptr;
  if (!id) return nullptr;
  if (PdfReference* ref = id->AsReference()) {
    PdfObject* object = nullptr;
    {
      // File identifiers are never encrypted.
      HandlerPause pause(syntax_);
      object = ParseIndirectObject(nullptr, ref->GetRefObjNum());
    }
    if (!object) {
      trailer_->RemoveAt("ID");
      return nullptr;
    }
    trailer_->SetAt("ID", object);
    return object->AsArray();
  }
  return id->AsArray();
}

// Without a handler all permission bits are set, and IsOwner likewise grants full rights.
uint32_t DocumentParser::GetPermissions() {
  return security_ ? security_->GetPermissions() : 0xFFFFFFFFu;
}

bool DocumentParser::IsOwner() { return security_ ? security_->IsOwner() : true; }

// Answers for no object: the result is false and isForm keeps its value.
bool DocumentParser::IsFormStream(uint32_t objNum, bool& isForm) {
  (void)objNum;
  (void)isForm;
  return false;
}

// Changing the type is enough, since ParseIndirectObject goes by it before it uses the offset.
// Numbers outside the table are ignored.
void DocumentParser::DeleteIndirectObject(uint32_t objNum) {
  if (objNum < static_cast<uint32_t>(types_.GetSize())) types_[objNum] = kXRefFree;
}

}  // namespace vz
