#ifndef VZ_ENGINE_CORE_BASE_MODULE_MANAGER_H
#define VZ_ENGINE_CORE_BASE_MODULE_MANAGER_H

// The engine's one registry of pluggable modules: codec modules (fax, JPEG,
// JBIG2, JPX), colour management, the render module and the page module. Every
// slot starts with a null module whose operations answer that nothing is
// available; the installers replace them. The base interfaces below are those
// null modules: every operation answers 0, null or does nothing, so an
// implementation overrides what it offers.
//
// A slot may be null after a failed allocation; readers treat that like a null
// module.

#include <cstdint>

namespace vz {

class ScanlineDecoder;
class PdfDictionary;
class PdfStream;
class Document;
class Page;
class ContentHolder;
class Matrix;
struct IntRect;
class RenderDevice;
class RenderOptions;
class DocRenderData;
class PageRenderCache;
class ImageLoader;
class DocPageData;
class FontGlobals;
class FontManager;
class FontMapper;
class ExternalFontProvider;
class ColorSpace;

class ModuleBase {
 public:
  ModuleBase() = default;
  ModuleBase(const ModuleBase&) = delete;
  ModuleBase& operator=(const ModuleBase&) = delete;
  virtual ~ModuleBase() = default;
};

class FaxModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  // A decoder not yet created (the caller calls ScanlineDecoder::Create), or null.
  virtual ScanlineDecoder* CreateDecoder() { return nullptr; }
};

class JpegModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  virtual ScanlineDecoder* CreateDecoder() { return nullptr; }
};

class Jbig2Module : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  // Decodes one page into dest (1 bit per pixel); 0 when not done.
  virtual int Decode(const uint8_t* /*data*/, uint32_t /*size*/, const uint8_t* /*globals*/,
                     uint32_t /*globalsSize*/, int32_t /*width*/, int32_t /*height*/,
                     uint8_t* /*dest*/, int32_t /*pitch*/) {
    return 0;
  }
};

class JpxModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  virtual void* CreateDecoder(const uint8_t* /*data*/, uint32_t /*size*/) { return nullptr; }
  virtual void GetInfo(void* /*decoder*/, uint32_t* /*width*/, uint32_t* /*height*/,
                       uint32_t* /*components*/) {}
  virtual void Decode(void* /*decoder*/, uint8_t* /*dest*/, int32_t /*pitch*/) {}
  virtual void DestroyDecoder(void* /*decoder*/) {}
};

class ColorMgmtModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  virtual void* CreateTransform(const uint8_t* /*profile*/, uint32_t /*size*/,
                                int32_t /*components*/) {
    return nullptr;
  }
  virtual void GetInfo(void* /*transform*/, uint32_t* /*components*/) {}
  virtual void Translate(void* /*transform*/, uint8_t* /*dest*/, const uint8_t* /*src*/,
                         int32_t /*pixels*/) {}
  virtual void DestroyTransform(void* /*transform*/) {}
};

class RenderModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  virtual DocRenderData* CreateDocRenderData() { return nullptr; }
  virtual void DestroyDocRenderData(DocRenderData* /*data*/) {}
  virtual DocRenderData* GetGlobalRenderData() { return nullptr; }
  virtual PageRenderCache* CreatePageCache(Page* /*page*/) { return nullptr; }
  virtual void DestroyPageCache(PageRenderCache* /*cache*/) {}
  virtual void RenderContent(RenderDevice* /*device*/, ContentHolder* /*holder*/,
                             PageRenderCache* /*cache*/, const Matrix& /*matrix*/,
                             const IntRect* /*clip*/, const RenderOptions* /*options*/) {}
  virtual ImageLoader* CreateImageLoader(Document* /*document*/, PdfStream* /*stream*/) {
    return nullptr;
  }
};

class PageModule : public ModuleBase {
 public:
  virtual int IsAvailable() { return 0; }
  virtual DocPageData* CreateDocData(Document* /*document*/) { return nullptr; }
  virtual void ReleaseDocData(Document* /*document*/) {}
  virtual FontGlobals* GetFontGlobals() { return nullptr; }
  virtual void SetExternalFontProvider(ExternalFontProvider* /*provider*/) {}
  virtual FontManager* SetExternalFontMapper(FontMapper* /*mapper*/) { return nullptr; }
  virtual FontManager* GetFontManager() { return nullptr; }
  virtual void ReloadCMaps() {}
  virtual ColorSpace* GetStockCS(int /*family*/) { return nullptr; }
};

class ModuleManager {
 public:
  using MessageCallback = void (*)(int code, const char* text);

  ModuleManager();
  ~ModuleManager();  // deletes every module it holds
  ModuleManager(const ModuleManager&) = delete;
  ModuleManager& operator=(const ModuleManager&) = delete;

  // A fresh null module in each slot (a failed allocation leaves that slot null).
  void InstallNullModules();

  // Calls the message callback when one is set. Codes: 1 out of memory (no
  // text), 2 "Unsupported Blend Type".
  void ReportMessage(int code, const char* text);
  void SetMessageCallback(MessageCallback callback) { messageCallback_ = callback; }
  MessageCallback GetMessageCallback() const { return messageCallback_; }

  FaxModule* GetFaxModule() const { return fax_; }
  JpegModule* GetJpegModule() const { return jpeg_; }
  Jbig2Module* GetJbig2Module() const { return jbig2_; }
  JpxModule* GetJpxModule() const { return jpx_; }
  ColorMgmtModule* GetColorMgmtModule() const { return colorMgmt_; }
  RenderModule* GetRenderModule() const { return render_; }
  PageModule* GetPageModule() const { return page_; }

  // Installers: the module in the slot is deleted and the given one (which may
  // be null after a failed allocation) takes its place; the manager owns it.
  void SetFaxModule(FaxModule* module);
  void SetJpegModule(JpegModule* module);
  void SetJbig2Module(Jbig2Module* module);
  void SetJpxModule(JpxModule* module);
  void SetColorMgmtModule(ColorMgmtModule* module);
  void SetRenderModule(RenderModule* module);
  void SetPageModule(PageModule* module);

 private:
  FaxModule* fax_ = nullptr;
  JpegModule* jpeg_ = nullptr;
  Jbig2Module* jbig2_ = nullptr;
  JpxModule* jpx_ = nullptr;
  ColorMgmtModule* colorMgmt_ = nullptr;
  RenderModule* render_ = nullptr;
  PageModule* page_ = nullptr;
  MessageCallback messageCallback_ = nullptr;
};

// Makes a manager with null modules and makes it the global one; on failure the
// global pointer becomes null. A second call replaces the global pointer and
// leaves the earlier manager allocated.
ModuleManager* CreateModuleManager();
ModuleManager* GetModuleManager();
// Deletes a manager and its modules (ViewerShutdown, while the host that gave
// their memory is still current).
// The global pointer is cleared when it named this manager.
void DestroyModuleManager(ModuleManager* manager);

}  // namespace vz

#endif
