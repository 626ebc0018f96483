#ifndef VZ_ENGINE_CORE_OBJECTS_DOCUMENT_PARSER_BASE_H
#define VZ_ENGINE_CORE_OBJECTS_DOCUMENT_PARSER_BASE_H

// What the objects of a document ask of the parser that reads them: the
// IndirectObjectHolder calls ParseIndirectObject on the first request for an
// object, and the document reads its root, info and security facts here.

#include <cstdint>

#include "engine/core/base/byte_string.h"

namespace vz {

class IndirectObjectHolder;
class PdfArray;
class PdfDictionary;
class PdfObject;

class DocumentParserBase {
 public:
  // The trailer's Root / Info as a reference: its object number; otherwise 0.
  virtual uint32_t GetRootObjNum() = 0;
  virtual uint32_t GetInfoObjNum() = 0;
  // A new direct object parsed from the file, its references made against
  // holder; null when it cannot be parsed.
  virtual PdfObject* ParseIndirectObject(IndirectObjectHolder* holder, uint32_t objNum) = 0;
  // The number of object table entries minus 1.
  virtual int32_t GetLastObjNum() = 0;
  virtual PdfArray* GetIDArray() = 0;
  virtual PdfDictionary* GetEncryptDict() = 0;
  virtual uint32_t GetPermissions() = 0;
  virtual bool IsOwner() = 0;
  virtual ByteString GetFilePath() = 0;
  // False: no answer (isForm untouched).
  virtual bool IsFormStream(uint32_t objNum, bool& isForm) = 0;
  virtual void DeleteIndirectObject(uint32_t objNum) = 0;

 protected:
  // Never destroyed through this interface.
  ~DocumentParserBase() = default;
};

}  // namespace vz

#endif
