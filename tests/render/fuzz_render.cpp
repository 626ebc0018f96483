// libFuzzer target for the software renderer (built and run by tools/fuzz.sh):
// random paths, pens, dashes, clips and transfers drawn into a small bitmap.
//
// Input: byte 0 picks the bitmap format; then a sequence of operations, each a
// code byte followed by its operands. Numbers are read as small integers,
// fractions, or from a table of hostile values (huge, tiny, infinite, NaN).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/core/base/memory.h"
#include "engine/page/graph_state.h"
#include "engine/page/path_data.h"
#include "engine/render/bitmap_device.h"
#include "engine/render/blend.h"

namespace {

// Cursor over the fuzzer's bytes, which it borrows and does not own. Reading past the end yields 0
// instead of failing, so the readers below need no length checks and an operation cut short still
// gets a full set of operands.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Takes two bytes whatever the outcome, so the choice of kind does not shift the operands that
  // follow. The low two bits of the first byte pick the range; with no input left both are 0 and
  // the result is 0 - 32 = -32.
  float Number() {
    static const float kHostile[] = {0.0f, 1e30f, -1e30f, 3e38f, -3e38f, 1e-30f, 65536.5f,
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN(), 1e7f, -1e7f};
    const uint8_t kind = Byte();
    const uint8_t value = Byte();
    switch (kind & 3) {
      case 0:
        // Whole numbers from -32 to 223, which fall on both sides of the edges of the 40 x 30
        // bitmap.
        return static_cast<float>(value) - 32;
      case 1:
        // Sixteenths from 0 to 15.9375, for positions between pixels and thin pens.
        return value / 16.0f;
      case 2:
        return kHostile[value % (sizeof(kHostile) / sizeof(kHostile[0]))];
      default:
        // The upper six bits of kind add an offset of 0 to 63: kind 7 and value 10 give 10 * 0.37
        // + 1 = 4.7.
        return (static_cast<int8_t>(value)) * 0.37f + (kind >> 2);
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void ReadPath(Input& in, vz::PathData& path) {
  const int count = in.Byte() % 48;
  // On failure no point bytes are consumed, so the next reader continues right after the count.
  if (!path.SetPointCount(count)) return;
  static const uint8_t kTypes[] = {vz::kPathMoveTo, vz::kPathLineTo,
                                   vz::kPathLineTo | vz::kPathCloseFlag, vz::kPathBezierTo,
                                   vz::kPathBezierTo | vz::kPathCloseFlag, vz::kPathMoveTo | 1};
  // Types are drawn without regard to order, so a path may start with a line or hold Bezier points
  // that do not come in threes.
  for (int i = 0; i < count; ++i) {
    const float x = in.Number();
    const float y = in.Number();
    path.SetPoint(i, x, y, kTypes[in.Byte() % sizeof(kTypes)]);
  }
}

vz::Matrix ReadMatrix(Input& in) {
  if (in.Byte() & 1) return vz::Matrix{};
  // Braces fix the order of evaluation from left to right, so the six numbers fill the matrix in
  // input order.
  return vz::Matrix{in.Number(), in.Number(), in.Number(), in.Number(), in.Number(),
                    in.Number()};
}

void ReadPen(Input& in, vz::GraphState& pen) {
  pen.lineWidth = in.Number();
  // Four values for cap and join, one more than the three styles PDF defines.
  pen.lineCap = in.Byte() % 4;
  pen.lineJoin = in.Byte() % 4;
  pen.miterLimit = in.Number();
  const int dashes = in.Byte() % 40;
  // A count of 0 skips the call and leaves the dash fields of the new pen as they were; the phase
  // is read only along with dashes.
  if (dashes > 0 && pen.SetDashCount(dashes)) {
    for (int i = 0; i < dashes; ++i) pen.GetDashArray()[i] = in.Number();
    pen.dashPhase = in.Number();
  }
}

uint32_t ReadColour(Input& in) {
  // A byte would promote to signed int, where shifting 128 or more by 24 does not fit, hence the
  // casts.
  return static_cast<uint32_t>(in.Byte()) << 24 | static_cast<uint32_t>(in.Byte()) << 16 |
         static_cast<uint32_t>(in.Byte()) << 8 | in.Byte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  static const vz::BitmapFormat kFormats[] = {vz::BitmapFormat::Rgb32, vz::BitmapFormat::Argb,
                                              vz::BitmapFormat::Rgb, vz::BitmapFormat::Mask8,
                                              vz::BitmapFormat::EightBpp};
  vz::BitmapDevice device;
  if (!device.Create(40, 30, kFormats[in.Byte() % 5])) return 0;
  device.GetBitmap()->Clear(0xFF808080);
  // The end of input is checked only between operations. The cap of 16 bounds the time one input
  // can take.
  for (int ops = 0; ops < 16 && !in.Empty(); ++ops) {
    const uint8_t op = in.Byte();
    // Path and pen start afresh for each operation; only the device carries state from one to the
    // next.
    vz::PathData path;
    vz::GraphState pen;
    switch (op % 8) {
      case 0:
      case 1: {
        ReadPath(in, path);
        const vz::Matrix matrix = ReadMatrix(in);
        ReadPen(in, pen);
        const uint32_t fill = ReadColour(in), stroke = ReadColour(in);
        // Bit 3 lies outside op % 8, so op 0 draws without a pen and op 8 with one. The pen is
        // read in both cases, which keeps later operands in place.
        device.DrawPath(path, &matrix, (op & 8) ? &pen : nullptr, fill, stroke, in.Byte() % 8);
        break;
      }
      case 2: {
        ReadPath(in, path);
        const vz::Matrix matrix = ReadMatrix(in);
        device.SetClipPathFill(path, &matrix, in.Byte() & 1 ? vz::kFillNonZero : vz::kFillEvenOdd);
        break;
      }
      case 3:
        // Saves and restores are not paired: a restore may come first, and saves may still be open
        // when the device is destroyed.
        device.SaveState();
        break;
      case 4:
        device.RestoreState();
        break;
      case 5: {
        // Signed bytes let the rectangle start up to 128 pixels left of or above the bitmap; its
        // extent of 0 to 255 may be empty or run past the far edge.
        const int x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
        device.FillRect(vz::IntRect{x, y, x + in.Byte(), y + in.Byte()}, ReadColour(in));
        break;
      }
      case 6: {
        vz::Bitmap source;
        // The break leaves only the switch, so the remaining operations still run.
        if (!source.Create(1 + in.Byte() % 16, 1 + in.Byte() % 16, kFormats[in.Byte() % 5])) break;
        source.Clear(ReadColour(in));
        const int x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
        // The cast value runs from -1 to 12.
        device.SetDIBits(&source, x, y, static_cast<vz::BlendMode>(in.Byte() % 14 - 1));
        // Width and height run from -128 to 127, so zero and negative sizes are tried too.
        const int w = static_cast<int8_t>(in.Byte()), h = static_cast<int8_t>(in.Byte());
        device.StretchDIBits(&source, x, y, w, h, in.Byte() & 1);
        break;
      }
      default: {
        vz::Bitmap mask;
        if (!mask.Create(1 + in.Byte() % 16, 1 + in.Byte() % 16,
                         in.Byte() & 1 ? vz::BitmapFormat::Mask1 : vz::BitmapFormat::Mask8)) {
          break;
        }
        mask.Clear(ReadColour(in));
        const int x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
        device.SetBitMask(&mask, x, y, ReadColour(in));
        break;
      }
    }
  }
  return 0;
}
