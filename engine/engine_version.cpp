// The engine library's own translation unit; the components supply the rest.
namespace vz {
const char* EngineVersion() { return "0.1"; }
}  // namespace vz
