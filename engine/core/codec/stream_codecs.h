#ifndef VZ_ENGINE_CORE_CODEC_STREAM_CODECS_H
#define VZ_ENGINE_CORE_CODEC_STREAM_CODECS_H

// The stream decoding and decryption that the objects call through
// StreamServices (engine/core/objects/stream_services.h): the whole-buffer
// filters of decode_filters.h and the document's security handler.

namespace vz {

// Installs them for the whole program; programs that read documents call it
// once at start (a second call changes nothing).
void InstallStreamCodecs();

}  // namespace vz

#endif
