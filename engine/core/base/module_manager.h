#ifndef VZ_ENGINE_CORE_BASE_MODULE_MANAGER_H
#define VZ_ENGINE_CORE_BASE_MODULE_MANAGER_H

// The engine's one registry of pluggable modules (codecs, render and page modules).
// Placeholder: the full manager with its null modules is being written.

namespace vz {

class ModuleManager {
 public:
  using MessageCallback = void (*)(int code, const char* text);
  void ReportMessage(int code, const char* text) {
    if (messageCallback) messageCallback(code, text);
  }
  MessageCallback messageCallback = nullptr;
};

ModuleManager* GetModuleManager();

}  // namespace vz

#endif
