// Every colour space and function of the shared corpus loads or is refused
// cleanly, and what loads converts colours and rows without fault (the
// sanitizer build checks the reads).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/page/color_space.h"
#include "engine/page/pdf_function.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/support/corpus_manifest.h"

namespace vz_test {
namespace {

using vz::ColorSpace;
using vz::PdfArray;
using vz::PdfDictionary;
using vz::PdfFunction;
using vz::PdfObject;

// Walks the indirect objects of a corpus file, one test per file, and puts the colour spaces and
// functions it comes upon through a load and a trial conversion. The test hands object numbers in
// turn to the walker, which descends through direct children and passes what it recognises to one
// of two loaders. Those two raise the shared counters, and the test reads them once the walk is
// over. Refusals are counted and printed, not failed: a fault shows as a crash or a sanitizer
// report.
struct WalkCounts {
  int spacesLoaded = 0;
  int spacesRefused = 0;
  int functionsLoaded = 0;
  int functionsRefused = 0;
};

// Colour-space arrays are recognised by their family name.
bool IsColorSpaceArray(const PdfArray& array) {
  // The count test leaves a one-element array such as [/Pattern] to the ordinary element walk.
  static const std::set<std::string> kFamilies = {
      "CalGray", "CalRGB", "Lab", "ICCBased", "Indexed", "I", "Separation", "DeviceN", "Pattern"};
  return array.GetCount() >= 2 && kFamilies.count(array.GetString(0).c_str()) > 0;
}

class CorpusWalk {
 public:
  explicit CorpusWalk(vz::Document* document) : document_(document) {}

  // An indirect object and every direct object inside it (indirect ones are
  // walked on their own).
  void Object(const PdfObject* object, int depth = 0) {
    // Stopping at references keeps an object from being visited twice and keeps cycles between
    // objects from recursing; the depth limit bounds nesting of direct objects.
    if (!object || object->IsReference() || depth > vz::kMaxObjectNesting) return;
    if (const PdfArray* array = object->AsArray()) {
      if (IsColorSpaceArray(*array)) {
        // The array is loaded whole and its elements are not walked, so a function written
        // directly inside a Separation array is not counted on its own.
        Space(array);
        return;
      }
      for (int32_t i = 0; i < array->GetCount(); ++i) Object(array->GetElement(i), depth + 1);
      return;
    }
    const PdfDictionary* dict = object->GetDict();
    if (!dict) return;
    if (dict->KeyExist("FunctionType")) {
      // The object itself is passed on, not its dictionary, so a function that is a stream keeps
      // its data. Functions nested directly inside this one are not walked.
      Function(object);
      return;
    }
    int32_t position = dict->GetStartPosition();
    // GetNextElement moves the position on; a position of 0 ends the loop.
    while (position) {
      vz::ByteStringView key;
      const PdfObject* entry = dict->GetNextElement(position, key);
      const PdfObject* value = entry ? entry->GetDirect() : nullptr;
      // A name means a colour space only under these keys. It is resolved first, so a name kept in
      // an indirect object counts too. An array value is left to the recursion below, which gets
      // the unresolved entry and so stops at a reference.
      if ((key == "ColorSpace" || key == "CS") && value && value->IsName()) Space(value);
      Object(entry, depth + 1);
    }
  }

  const WalkCounts& Counts() const { return counts_; }

 private:
  void Space(const PdfObject* object) {
    if (!object) return;
    ColorSpace* space = vz::LoadColorSpace(document_, object);
    if (!space) {
      ++counts_.spacesRefused;
      return;
    }
    ++counts_.spacesLoaded;
    const int32_t n = space->CountComponents();
    // Sized for the largest space, so one buffer serves whatever component count the loaded space
    // has.
    float components[vz::kMaxColorComponents] = {};
    space->SetDefaultValues(components);
    float r, g, b;
    space->GetRGB(components, r, g, b);
    // A row of samples from 0 to 255 through each component.
    std::vector<uint8_t> samples(static_cast<size_t>(n) * 8);
    // The bytes wrap modulo 256: 0, 37, 74 up to 222, then 7 * 37 = 259 gives 3. In an Indexed
    // space they act as indexes, and the high ones can lie past a short palette.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 37);
    // Eight pixels of three output bytes, whatever the component count. Both buffers have exactly
    // the row's size, so a read or write one byte too far is seen by the sanitizer.
    std::vector<uint8_t> row(3 * 8);
    space->TranslateImageLine(row.data(), samples.data(), 8, 8, 1);
    vz::ReleaseColorSpace(space);
  }

  void Function(const PdfObject* object) {
    if (!object) return;
    PdfFunction* function = PdfFunction::Load(object);
    if (!function) {
      ++counts_.functionsRefused;
      return;
    }
    ++counts_.functionsLoaded;
    // For a function over 0 to 1 these are a value below the domain, both ends, an inner point and
    // a value above it.
    for (float t : {-1.0f, 0.0f, 0.37f, 1.0f, 2.0f}) {
      float inputs[vz::kMaxFunctionValues];
      for (int32_t i = 0; i < function->CountInputs(); ++i) inputs[i] = t;
      float outputs[vz::kMaxFunctionValues];
      int32_t count = 0;
      // The result is ignored, since a call that reports failure is as acceptable here as one that
      // gives values.
      function->Call(inputs, function->CountInputs(), outputs, count);
    }
    vz::Delete(function);
  }

  vz::Document* document_;
  WalkCounts counts_;
};

class CorpusColorTest : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(CorpusColorTest, EverySpaceAndFunctionLoadsOrIsRefusedCleanly) {
  const CorpusFile& file = GetParam();
  if (file.encryption == "aes-256") return;  // refused by the parser
  vz::testing_support::LoadedPdf pdf(vz::testing_support::ReadFileBytes(file.path),
                                     file.userPassword);
  if (!pdf.doc()) return;  // damaged beyond opening: nothing to walk
  CorpusWalk walk(pdf.doc());
  // Object numbers start at 1 and the last one is included. Numbers without an object may give
  // null, which the walker passes over.
  for (int32_t n = 1; n <= pdf.parser.GetLastObjNum(); ++n) {
    walk.Object(pdf.doc()->GetIndirectObject(static_cast<uint32_t>(n)));
  }
  const WalkCounts& counts = walk.Counts();
  RecordProperty("spaces", counts.spacesLoaded);
  RecordProperty("functions", counts.functionsLoaded);
  // Every file's refusals are listed in the test's output, to be looked at.
  if (counts.spacesRefused + counts.functionsRefused > 0) {
    std::printf("%s: %d spaces loaded, %d refused; %d functions loaded, %d refused\n",
                file.name.c_str(), counts.spacesLoaded, counts.spacesRefused,
                counts.functionsLoaded, counts.functionsRefused);
  }
}

INSTANTIATE_TEST_SUITE_P(Manifest, CorpusColorTest,
                         ::testing::ValuesIn(vz_test::ReadCorpusManifest()), CorpusTestName());

}  // namespace
}  // namespace vz_test
