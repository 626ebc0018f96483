#ifndef VZ_ENGINE_CORE_OBJECTS_INDIRECT_OBJECT_HOLDER_H
#define VZ_ENGINE_CORE_OBJECTS_INDIRECT_OBJECT_HOLDER_H

// The per-document owner of indirect objects. An object is parsed (through the
// parser) on its first request and kept until the holder is destroyed. A failed
// parse is remembered, so that a damaged object that many others refer to is
// not parsed again for each of them; a parse that failed while memory ran out,
// or while a nested request was refused (see below), is not remembered, and a
// later request asks the parser again.
//
// A request for an object whose parse is under way (a stream whose Length
// refers to its own object, directly or through other objects being parsed)
// gives null, and so does a request made while kMaxNestedParses parses are
// under way, so that no chain of objects can loop or exhaust the stack.

#include <cstdint>

#include "engine/core/objects/object_number_map.h"

namespace vz {

class DocumentParserBase;
class PdfObject;

class IndirectObjectHolder {
 public:
  static constexpr int kMaxNestedParses = 32;

  // The last object number starts as the parser's GetLastObjNum (0 without).
  explicit IndirectObjectHolder(DocumentParserBase* parser);
  ~IndirectObjectHolder();
  IndirectObjectHolder(const IndirectObjectHolder&) = delete;
  IndirectObjectHolder& operator=(const IndirectObjectHolder&) = delete;

  // The object held under objNum, parsed now when it is not held yet; null
  // when it cannot be had. The holder keeps it.
  PdfObject* GetIndirectObject(uint32_t objNum);
  // The object held under objNum without parsing, or null.
  PdfObject* GetHeldObject(uint32_t objNum) const;
  // Whether a parse of objNum is under way.
  bool IsParsing(uint32_t objNum) const;

  DocumentParserBase* GetParser() const { return parser_; }
  uint32_t GetLastObjNum() const { return lastObjNum_; }
  int32_t GetHeldCount() const { return objects_.GetCount(); }

 private:
  struct ParseFrame {
    uint32_t objNum;
    ParseFrame* outer;
  };

  // Both grow with the number of objects.
  ObjectNumberMap objects_;
  // Object numbers whose parse failed on the file's own account.
  ObjectNumberMap failed_;
  DocumentParserBase* parser_;
  uint32_t lastObjNum_;
  ParseFrame* parsing_ = nullptr;
  int parseDepth_ = 0;
  // Requests refused because of a parse under way or the nesting bound.
  uint32_t refusals_ = 0;
};

}  // namespace vz

#endif
