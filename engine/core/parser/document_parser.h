#ifndef VZ_ENGINE_CORE_PARSER_DOCUMENT_PARSER_H
#define VZ_ENGINE_CORE_PARSER_DOCUMENT_PARSER_H

// Opens a PDF file: finds the header and "startxref", reads the cross-reference
// data (classic tables, cross-reference streams, hybrids, chains of older
// sections), rebuilds the object table of a damaged file by scanning it,
// reads the trailer, creates the Document and the security handler, and later
// parses indirect objects on demand, from the file or out of object streams.
//
// The parser owns the FileAccess it was given, the trailer, the security
// handler, the cached object streams and the Document (with every object).

#include <cstdint>

#include "engine/core/base/byte_string.h"
#include "engine/core/container/ptr_map.h"
#include "engine/core/container/typed_array.h"
#include "engine/core/objects/decode_budget.h"
#include "engine/core/objects/document_parser_base.h"
#include "engine/core/objects/syntax_reader.h"

namespace vz {

class Document;
class FileAccess;
class IndirectObjectHolder;
class PdfArray;
class PdfDictionary;
class PdfObject;
class SecurityHandler;
class StreamAccess;

namespace parser_internal {
struct ObjectStream;
}

// Results of DocumentParser::LoadDocument.
enum LoadResult : int32_t {
  kLoadOk = 0,
  kLoadFormatError = 2,      // not a PDF file, or damaged beyond repair
  kLoadPasswordError = 3,    // the security handler refused the password
  kLoadSecurityError = 4,    // unsupported security handler
};

// Object table entry types.
enum XRefType : uint8_t {
  kXRefFree = 0,
  kXRefFile = 1,          // at a file offset
  kXRefCompressed = 2,    // inside an object stream (offset = its number)
  kXRefReserved = 3,      // a type the format reserves: read as null
  kXRefObjectStream = 255 // at a file offset, and known to hold type-2 objects
};

class DocumentParser : public DocumentParserBase {
 public:
  // How far before the end "startxref" is looked for.
  static constexpr int32_t kStartXRefSearchLimit = 4096;
  // The header may stand this many bytes after the start of the file.
  static constexpr uint32_t kMaxHeaderOffset = 1024;
  // Classic table entries read per file access.
  static constexpr int32_t kXRefBatch = 1024;
  // Object table entries allowed beyond what the file size supports; object
  // numbers from the file above MaxObjectCount() are treated as damage.
  static constexpr uint32_t kObjectCountSlack = 65536;

  DocumentParser();
  ~DocumentParser();
  DocumentParser(const DocumentParser&) = delete;
  DocumentParser& operator=(const DocumentParser&) = delete;

  void SetPassword(const ByteString& password) { password_ = password; }
  const ByteString& GetPassword() const { return password_; }

  // Takes the file over (released by CloseParser, or at once when no header
  // is found). A LoadResult code.
  int32_t LoadDocument(FileAccess* file);
  // Destroys the document and every object, the trailer, the handler and the
  // cached object streams, and releases the file.
  void CloseParser();

  Document* GetDocument() const { return document_; }
  PdfDictionary* GetTrailer() const { return trailer_; }
  SecurityHandler* GetSecurityHandler() const { return security_; }
  SyntaxReader* GetSyntax() { return &syntax_; }
  FileAccess* GetFileAccess() const { return file_; }

  // DocumentParserBase.
  uint32_t GetRootObjNum() override;
  uint32_t GetInfoObjNum() override;
  PdfObject* ParseIndirectObject(IndirectObjectHolder* holder, uint32_t objNum) override;
  int32_t GetLastObjNum() override;
  PdfArray* GetIDArray() override;
  PdfDictionary* GetEncryptDict() override { return encryptDict_; }
  uint32_t GetPermissions() override;
  bool IsOwner() override;
  ByteString GetFilePath() override { return path_; }
  bool IsFormStream(uint32_t objNum, bool& isForm) override;
  void DeleteIndirectObject(uint32_t objNum) override;

  // The object table (for tools and tests): entries, and per object number its
  // type, offset (or object-stream number) and generation.
  int32_t GetObjectCount() const { return types_.GetSize(); }
  uint8_t GetObjectType(uint32_t objNum) const;
  uint32_t GetObjectOffset(uint32_t objNum) const;
  uint16_t GetObjectGenNum(uint32_t objNum) const;
  // Whether the object table came from scanning the file.
  bool IsRebuilt() const { return rebuilt_; }
  // The most object table entries this file may have.
  uint32_t MaxObjectCount() const;

  // 'n g obj' and the object at a position (relative to the header); null
  // when anything else stands there. The reader's position is kept. When
  // headerNum is given, it receives the object number of the header read.
  PdfObject* ParseObjectAt(IndirectObjectHolder* holder, int32_t offset,
                           uint32_t* headerNum = nullptr);
  // The decoded data of object stream objNum (cached), or null.
  StreamAccess* GetObjectStream(uint32_t objNum);
  // Scans the whole file for object headers and trailers.
  bool RebuildXRef();
  // Whether the table from the cross-reference data was found to name objects
  // at offsets that hold others, and was replaced by a scan of the file.
  bool IsTableRepaired() const { return repaired_; }

  // Load stages, public for tests.
  bool LoadXRefTables(int32_t offset);
  bool LoadXRefStreams(int32_t offset);

 private:
  bool ReadXRefTable(int32_t offset, int32_t xrefStreamOffset, bool skip, bool zeroFirst);
  bool ReadXRefStream(int32_t offset, int32_t& prev, bool newest);
  // "trailer" and a dictionary, or null (the caller owns the result).
  PdfDictionary* ReadTrailer();
  void ReplaceTrailer(PdfDictionary* trailer);
  // Takes trailer over: it becomes the trailer, or its keys are set in it.
  void MergeTrailer(PdfDictionary* trailer);
  // The scan of RebuildXRef: every object header of the file enters the
  // table, and with takeTrailers every trailer (or, in a file without any,
  // the dictionaries of its cross-reference streams) is merged into the
  // parser's trailer. Object streams met are kept for IndexScannedObjectStreams.
  void ScanObjects(bool takeTrailers);
  // The next object header ('n g obj', at = the position of n) or "trailer"
  // keyword at or after from; false at the end of the file.
  bool FindNextMarker(int32_t from, int32_t& at, bool& isTrailer);
  // Gives the objects inside the object streams that a scan met their
  // entries (type 2); a later copy of an object, in the file or in a later
  // object stream, wins. Runs once the document's objects can be decrypted.
  void IndexScannedObjectStreams();
  // Marks every object stream that type-2 entries name (type 255).
  void MarkObjectStreams();
  // An entry whose offset holds another object: the table is damaged, and
  // the object numbers are found again by a scan (once per document).
  void RepairTable();
  // Resizes the table to count entries (clamped to MaxObjectCount); false when
  // memory cannot be had.
  bool ResizeTable(int64_t count);
  // Makes room for objNum; false when it is beyond MaxObjectCount.
  bool EnsureEntry(uint32_t objNum);
  void ClearTable();
  void DestroyObjectStreams();
  int32_t LoadSecurity(PdfDictionary* encrypt);
  // Steps 8-9 of loading: the Encrypt dictionary and its handler.
  int32_t SetUpSecurity();
  // A fresh Document (the old one retired while a handler may borrow from it).
  bool RenewDocument();
  // The catalogue loaded, with a page tree.
  bool CatalogUsable() const;

  SyntaxReader syntax_;
  // What the document's streams may still decode.
  DecodeBudget decodeBudget_;
  // The cached object stream objNum (made on first use), or null.
  parser_internal::ObjectStream* GetObjectStreamEntry(uint32_t objNum);

  TypedPtrMap<parser_internal::ObjectStream> objectStreams_;
  ByteString path_;
  ByteString password_;
  UInt32Array offsets_;
  ByteArray types_;
  WordArray gens_;
  Document* document_ = nullptr;
  Document* retiredDocument_ = nullptr;
  PdfDictionary* trailer_ = nullptr;
  // A trailer replaced while the security handler borrows its Encrypt value.
  PdfDictionary* retiredTrailer_ = nullptr;
  PdfDictionary* encryptDict_ = nullptr;
  SecurityHandler* security_ = nullptr;
  FileAccess* file_ = nullptr;
  bool rebuilt_ = false;
  bool repaired_ = false;
  // Set once the security handler (if any) is in place, so that object
  // streams are never decoded without their decryption.
  bool objectsReadable_ = false;
  // Object streams met by the last scan, in file order, not yet indexed.
  UInt32Array scannedObjectStreams_;
};

// The offset of "%PDF" within the first kMaxHeaderOffset + 1 bytes, or -1.
// A file without one is still read from offset 0, as a damaged file.
int32_t FindPdfHeader(FileAccess* file);

// n bytes most significant first (0 for n = 0); only the low 32 bits are kept.
uint32_t ReadBigEndian(const uint8_t* bytes, int32_t n);

}  // namespace vz

#endif
