#ifndef VZ_ENGINE_CORE_OBJECTS_PDF_STREAM_H
#define VZ_ENGINE_CORE_OBJECTS_PDF_STREAM_H

// A stream object: a dictionary (owned) and bytes that lie either in memory
// (owned) or in the document file (read on demand through its FileAccess).
// The FileAccess and SecurityHandler are borrowed from the document parser and
// must outlive the stream.

#include <cstdint>

#include "engine/core/objects/pdf_object.h"

namespace vz {

class DecodeBudget;
class FileAccess;
class SecurityHandler;

class PdfStream : public PdfObject {
 public:
  // A memory stream owning data (from MemAlloc; may be null with size 0) and
  // the dictionary (may be null).
  PdfStream(uint8_t* data, uint32_t size, PdfDictionary* dict);
  // A file-backed stream of size bytes at the absolute file offset.
  PdfStream(FileAccess* file, SecurityHandler* handler, uint32_t fileOffset, uint32_t size,
            PdfDictionary* dict, uint32_t genNum);
  ~PdfStream() override;

  PdfDictionary* GetDict() const { return dict_; }
  // The raw (undecoded) size in bytes.
  uint32_t GetRawSize() const { return size_; }
  bool IsMemoryBased() const { return file_ == nullptr; }
  // A memory stream's bytes (null for a file-backed one).
  const uint8_t* GetData() const { return data_; }
  FileAccess* GetFileAccess() const { return file_; }
  uint32_t GetFileOffset() const { return fileOffset_; }
  SecurityHandler* GetSecurityHandler() const { return handler_; }
  uint32_t GetGenNum() const { return genNum_; }
  // The document's decoding budget (borrowed, like the file), or null.
  DecodeBudget* GetDecodeBudget() const { return budget_; }
  void SetDecodeBudget(DecodeBudget* budget) { budget_ = budget; }
  // What decoding this stream has been charged so far.
  uint32_t GetDecodeCharged() const { return decodeCharged_; }
  void SetDecodeCharged(uint32_t charged) const { decodeCharged_ = charged; }

  // size raw bytes from offset within the stream; false when the range is not
  // inside the stream or the file cannot be read.
  bool ReadRawData(uint32_t offset, void* buffer, uint32_t size) const;

  // Replaces the data by an owned memory block (the stream becomes a memory
  // stream, its file and handler forgotten).
  void SetMemoryData(uint8_t* data, uint32_t size);

 private:
  PdfDictionary* dict_;
  uint8_t* data_;
  uint32_t size_;
  FileAccess* file_;
  uint32_t fileOffset_;
  SecurityHandler* handler_;
  uint32_t genNum_;
  DecodeBudget* budget_ = nullptr;
  mutable uint32_t decodeCharged_ = 0;
};

}  // namespace vz

#endif
