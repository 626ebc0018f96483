// A host for the viewer core over its C header alone: it opens a file, shows
// one page in a view of a given size and runs ViewerTick(70) until the final
// image has been presented, printing one line per tick and per presentation.
// The last presented image can be written as PNG.
//
//   viewer_host FILE [--page N] [--dpi D] [--view WxH] [--zoom P | --fit page|width|height]
//               [--rotate Q] [--clock real|frozen|jump[:MS]] [--password P]
//               [--minimap on|off] [--partial on|off] [--max-ticks N] [--out FILE.png]
//               [--quiet]
//
// Output lines:
//   tick N MS RESULT              (N counts from 1; MS is the tick's real time in ms)
//   present N LEFT TOP RIGHT BOTTOM
//   error CODE
//   summary ticks N presents N longest-tick MS first-present MS final MS peak-bytes N

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/viewer_host/host_memory.h"
#include "tools/viewer_host/png_out.h"
#include "viewer/viewer.h"

namespace {

enum class Clock { Real, Frozen, Jump };

// The strings point into argv and are not owned.
struct Options {
  const char* path = nullptr;
  const char* password = nullptr;
  const char* out = nullptr;
  int32_t page = 0;
  int32_t dpi = 96;
  int32_t viewWidth = 480;
  int32_t viewHeight = 640;
  int32_t zoom = 0;  // 0: keep the core's default
  const char* fit = nullptr;
  int32_t rotate = 0;
  Clock clock = Clock::Real;
  uint32_t jumpMs = 100;
  int32_t minimap = 1;
  int32_t partial = 1;
  int32_t maxTicks = 100000;
  bool quiet = false;
};

// State of one run, handed to the callbacks through the services' userData. They write counts,
// times and the image into it, and RunTicks and main read them back.
struct Host {
  Options options;
  std::FILE* file = nullptr;
  vz_tool::HostMemory memory;
  // Set when main builds the Host, so the present times include opening the document.
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  uint32_t jumpingTicks = 0;
  int32_t presents = 0;
  int32_t errors = 0;
  // -1 means that nothing has been presented yet.
  double firstPresentMs = -1;
  double lastPresentMs = -1;
  // The last presented image, kept in view-sized RGB565 rows.
  std::vector<uint16_t> screen;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;

  double ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }
};

Host* Self(void* user) { return static_cast<Host*>(user); }

void* HostAlloc(void* user, size_t size) { return Self(user)->memory.Alloc(size); }
void* HostRealloc(void* user, void* block, size_t size) {
  return Self(user)->memory.Realloc(block, size);
}
void HostFree(void* user, void* block) { Self(user)->memory.Free(block); }

// A short read returns 0, but bytesRead still tells how many bytes arrived.
int32_t ReadFile(void* user, void* buffer, uint32_t size, int32_t* bytesRead) {
  Host* host = Self(user);
  const size_t got = std::fread(buffer, 1, size, host->file);
  *bytesRead = static_cast<int32_t>(got);
  return got == size ? 1 : 0;
}

// Origin 0 counts from the start, 1 from the current position and any other value from the end.
// Returns the new position, or -1 when the seek fails.
int32_t SeekFile(void* user, int32_t offset, int32_t origin) {
  Host* host = Self(user);
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  if (std::fseek(host->file, offset, whence) != 0) return -1;
  return static_cast<int32_t>(std::ftell(host->file));
}

// Frozen gives the same value at each call. Jump moves on by jumpMs per call, whatever the real
// time: with the default of 100 the calls give 100, 200, 300. The times printed by RunTicks come
// from ElapsedMs, so this choice does not distort them.
uint32_t TickCount(void* user) {
  Host* host = Self(user);
  switch (host->options.clock) {
    case Clock::Frozen:
      return 1000;
    case Clock::Jump:
      host->jumpingTicks += host->options.jumpMs;
      return host->jumpingTicks;
    case Clock::Real:
      break;
  }
  return static_cast<uint32_t>(host->ElapsedMs());
}

// Counts, times and prints the call before looking at the pixels, so a presentation without a
// usable image still counts for RunTicks and the summary.
void PresentBitmap(void* user, const ViewerRect* dirty, const uint16_t* pixels, int32_t stride,
                   int32_t width, int32_t height) {
  Host* host = Self(user);
  ++host->presents;
  const double now = host->ElapsedMs();
  if (host->firstPresentMs < 0) host->firstPresentMs = now;
  host->lastPresentMs = now;
  const ViewerRect box = dirty ? *dirty : ViewerRect{0, 0, 0, 0};
  if (!host->options.quiet) {
    std::printf("present %d %d %d %d %d\n", host->presents, box.left, box.top, box.right,
                box.bottom);
  }
  // The stride is in bytes and a pixel takes two, so a row of 480 pixels needs at least 960. On a
  // refusal the previous image stays in screen.
  if (!pixels || width <= 0 || height <= 0 || stride < width * 2) return;
  host->screenWidth = width;
  host->screenHeight = height;
  host->screen.resize(static_cast<size_t>(width) * height);
  // Copied row by row to drop any padding, since WriteRgb565Png expects rows without it. The whole
  // image is taken, not just the dirty box.
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(&host->screen[static_cast<size_t>(y) * width],
                reinterpret_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * stride,
                static_cast<size_t>(width) * 2);
  }
}

// Prints even with --quiet. The count stops RunTicks before its next tick and makes main return 1.
void ReportError(void* user, int32_t code) {
  Host* host = Self(user);
  ++host->errors;
  std::printf("error %d\n", code);
}

// The tool has no system fonts of its own: glyphs of fonts without a program
// get a plain box and no mask.
ViewerRect GlyphBox(void*, uint32_t, uint32_t) { return ViewerRect{0, -200, 1000, 800}; }
int32_t RenderGlyph(void*, uint32_t, int32_t*, int32_t*, uint8_t**, int32_t) { return 0; }

// Both numbers must be present and positive: 480x640 passes, 480 alone or 0x640 does not.
bool ParseView(const char* text, int32_t* width, int32_t* height) {
  return std::sscanf(text, "%dx%d", width, height) == 2 && *width > 0 && *height > 0;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    auto needValue = [&]() {
      if (!value) std::fprintf(stderr, "viewer_host: %s needs a value\n", arg.c_str());
      return value != nullptr;
    };
    if (arg == "--quiet") {
      options->quiet = true;
      continue;
    }
    // An argument without the two dashes is the file; of several, the last one stays.
    if (arg.rfind("--", 0) != 0) {
      options->path = argv[i];
      continue;
    }
    // The options below all take a value, which is why --quiet is handled before this check.
    if (!needValue()) return false;
    // Steps over the value, so that the loop does not read it as an option or as the file.
    ++i;
    if (arg == "--page") {
      options->page = std::atoi(value);
    } else if (arg == "--dpi") {
      options->dpi = std::atoi(value);
    } else if (arg == "--view") {
      if (!ParseView(value, &options->viewWidth, &options->viewHeight)) return false;
    } else if (arg == "--zoom") {
      options->zoom = std::atoi(value);
    } else if (arg == "--fit") {
      options->fit = value;
    } else if (arg == "--rotate") {
      // Keeps the low two bits: 5 becomes 1 and -1 becomes 3.
      options->rotate = std::atoi(value) & 3;
    } else if (arg == "--password") {
      options->password = value;
    } else if (arg == "--out") {
      options->out = value;
    } else if (arg == "--max-ticks") {
      options->maxTicks = std::atoi(value);
    } else if (arg == "--minimap") {
      // Any value but off counts as on.
      options->minimap = std::strcmp(value, "off") != 0;
    } else if (arg == "--partial") {
      options->partial = std::strcmp(value, "off") != 0;
    } else if (arg == "--clock") {
      if (std::strcmp(value, "real") == 0) {
        options->clock = Clock::Real;
      } else if (std::strcmp(value, "frozen") == 0) {
        options->clock = Clock::Frozen;
      } else if (std::strncmp(value, "jump", 4) == 0) {
        options->clock = Clock::Jump;
        // In jump:250 the number starts at value + 5. Plain jump keeps the default step.
        if (value[4] == ':') options->jumpMs = static_cast<uint32_t>(std::atoi(value + 5));
      } else {
        return false;
      }
    } else {
      std::fprintf(stderr, "viewer_host: unknown option %s\n", arg.c_str());
      return false;
    }
  }
  return options->path != nullptr;
}

// Resolution and view size come before the page, because ViewerGotoPage works out pixel sizes from
// them. The fit comes after the zoom, since ViewerSetZoomPercent switches to Percent mode and
// would end a fit set earlier. Each quarter turn made by the rotation reapplies the fit mode then
// in force.
void ApplyView(const Options& options) {
  ViewerSetDpi(options.dpi, options.dpi);
  ViewerSetViewSize(options.viewWidth, options.viewHeight);
  ViewerSetMinimapShown(options.minimap);
  ViewerSetShowPartial(options.partial);
  ViewerGotoPage(options.page);
  if (options.zoom > 0) ViewerSetZoomPercent(options.zoom);
  if (options.fit) {
    // A name that matches none of the three leaves the zoom alone.
    if (std::strcmp(options.fit, "page") == 0) ViewerFitPage();
    if (std::strcmp(options.fit, "width") == 0) ViewerFitWidth();
    if (std::strcmp(options.fit, "height") == 0) ViewerFitHeight();
  }
  ViewerSetRotation(options.rotate);
}

// Ticks until the core has been idle for a few ticks after presenting: an idle
// tick returns 0 without doing work, so it takes almost no time.
int32_t RunTicks(Host* host, double* longestMs) {
  constexpr int32_t kIdleTicksToStop = 3;
  constexpr double kIdleTickMs = 2.0;
  int32_t idle = 0;
  int32_t tick = 0;
  // maxTicks bounds the run when the core never presents or never becomes idle; a reported error
  // ends it at once.
  while (tick < host->options.maxTicks && host->errors == 0) {
    ++tick;
    const double before = host->ElapsedMs();
    const int32_t result = ViewerTick(70);
    const double spent = host->ElapsedMs() - before;
    if (spent > *longestMs) *longestMs = spent;
    if (!host->options.quiet) std::printf("tick %d %.1f %d\n", tick, spent, result);
    // A zero result does not count as idle before the first presentation, nor when the tick took 2
    // ms or longer. Such a tick restarts the count: after two idle ticks and a slow one, three
    // more idle ticks are needed.
    if (result == 0 && spent < kIdleTickMs && host->presents > 0) {
      if (++idle >= kIdleTicksToStop) break;
    } else {
      idle = 0;
    }
  }
  return tick;
}

}  // namespace

int main(int argc, char** argv) {
  Host host;
  if (!ParseOptions(argc, argv, &host.options)) {
    std::fprintf(stderr,
                 "usage: viewer_host FILE [--page N] [--dpi D] [--view WxH] [--zoom P | --fit "
                 "page|width|height] [--rotate Q] [--clock real|frozen|jump[:MS]] [--password P] "
                 "[--minimap on|off] [--partial on|off] [--max-ticks N] [--out FILE.png] [--quiet]\n");
    // 2 marks a bad command line, 1 a failure after that.
    return 2;
  }
  host.file = std::fopen(host.options.path, "rb");
  if (!host.file) {
    std::fprintf(stderr, "viewer_host: cannot open %s\n", host.options.path);
    return 1;
  }
  // Zeroed first, so that a service not set below is null.
  HostServices services = {};
  services.alloc = HostAlloc;
  services.realloc = HostRealloc;
  services.free = HostFree;
  services.readFile = ReadFile;
  services.seekFile = SeekFile;
  services.tickCount = TickCount;
  services.presentBitmap = PresentBitmap;
  services.reportError = ReportError;
  services.glyphBox = GlyphBox;
  services.renderGlyph = RenderGlyph;
  services.userData = &host;

  // The callbacks reach the open file through userData, so both are in place before the core
  // starts. host and services outlive ViewerShutdown.
  ViewerInit(&services);
  const char* password = host.options.password;
  const int32_t opened =
      ViewerOpenDocument(password, password ? static_cast<int32_t>(std::strlen(password)) : 0);
  std::printf("open %d pages %d\n", opened, ViewerGetPageCount());
  int status = 0;
  if (opened == ViewerOpenOk) {
    ApplyView(host.options);
    const uint16_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ViewerGetScreenImage(nullptr, &pixels, &width, &height, 0);
    double longestMs = 0;
    const int32_t ticks = RunTicks(&host, &longestMs);
    // Without a presentation both present times print as -1.0.
    std::printf("summary ticks %d presents %d longest-tick %.1f first-present %.1f final %.1f "
                "peak-bytes %zu\n",
                ticks, host.presents, longestMs, host.firstPresentMs, host.lastPresentMs,
                host.memory.PeakBytes());
    if (host.options.out) {
      // screen is empty when no usable image was ever presented.
      if (host.screen.empty() ||
          !vz_tool::WriteRgb565Png(host.options.out, host.screen.data(), host.screenWidth,
                                   host.screenHeight)) {
        std::fprintf(stderr, "viewer_host: no image written to %s\n", host.options.out);
        status = 1;
      }
    }
    // A reported error fails the run even if an image was written.
    if (host.errors) status = 1;
  } else {
    status = 1;
  }
  // Comes before fclose, so that the file is still open for any callback made during shutdown.
  ViewerShutdown();
  std::fclose(host.file);
  return status;
}
