/*
 * Stores where a PDF stream's bytes lie, either in an owned memory block or as a range of the
 * document file, and reads raw ranges from both. A null file pointer marks the memory form, and
 * replacing the data switches to it.
 */
#include "engine/core/objects/pdf_stream.h"

#include <cstring>

#include "engine/core/base/memory.h"
#include "engine/core/objects/file_access.h"
#include "engine/core/objects/pdf_dictionary.h"

namespace vz {

PdfStream::PdfStream(uint8_t* data, uint32_t size, PdfDictionary* dict)
    : PdfObject(ObjectKind::Stream),
      dict_(dict),
      data_(data),
      size_(data ? size : 0),
      file_(nullptr),
      fileOffset_(0),
      handler_(nullptr),
      genNum_(0) {}

PdfStream::PdfStream(FileAccess* file, SecurityHandler* handler, uint32_t fileOffset, uint32_t size,
                     PdfDictionary* dict, uint32_t genNum)
    : PdfObject(ObjectKind::Stream),
      dict_(dict),
      data_(nullptr),
      size_(size),
      file_(file),
      fileOffset_(fileOffset),
      handler_(handler),
      genNum_(genNum) {}

PdfStream::~PdfStream() {
  MemFree(data_);
  PdfObject::Release(dict_);
}

bool PdfStream::ReadRawData(uint32_t offset, void* buffer, uint32_t size) const {
  // Summing in 64 bits keeps an offset near 2^32 from wrapping round into the valid range; an
  // empty range at the very end passes.
  if (static_cast<uint64_t>(offset) + size > size_) return false;
  if (size == 0) return true;
  if (!buffer) return false;
  if (file_) {
    uint64_t absolute = static_cast<uint64_t>(fileOffset_) + offset;
    if (absolute > UINT32_MAX) return false;
    return file_->ReadAt(static_cast<uint32_t>(absolute), buffer, size) != 0;
  }
  if (data_) std::memcpy(buffer, data_ + offset, size);
  return true;
}

void PdfStream::SetMemoryData(uint8_t* data, uint32_t size) {
  if (data != data_) MemFree(data_);
  data_ = data;
  size_ = data ? size : 0;
  file_ = nullptr;
  fileOffset_ = 0;
  // StreamAccess decrypts whenever a handler is set, so the new bytes must not keep one.
  handler_ = nullptr;
}

}  // namespace vz
