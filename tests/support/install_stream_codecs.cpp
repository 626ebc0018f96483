// Linked into every test program that reaches the codecs: streams decode and
// decrypt there as in the engine's own programs, which install the codecs at
// start.

#include "engine/core/codec/stream_codecs.h"

namespace {
const bool g_installed = (vz::InstallStreamCodecs(), true);
}  // namespace
