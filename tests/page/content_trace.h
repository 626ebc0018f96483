// A content operator sink that writes what the syntax machine hands it as
// text: one line per operator with its operands (oldest first), and one per
// inline image. Shared by the syntax machine's tests and its fuzz target.
#ifndef VZ_TESTS_PAGE_CONTENT_TRACE_H
#define VZ_TESTS_PAGE_CONTENT_TRACE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/objects/pdf_name.h"
#include "engine/core/objects/pdf_object.h"
#include "engine/core/objects/pdf_string.h"
#include "engine/page/content_syntax.h"

namespace vz_test {

// Printable ASCII stays as it is and any other byte becomes a backslash, x and two hex digits. The
// backslash itself is escaped too, so it can't be mistaken for the start of an escape.
inline std::string Escaped(const vz::ByteString& bytes) {
  std::string out;
  for (int32_t i = 0; i < bytes.GetLength(); ++i) {
    // Without the unsigned cast a byte such as 0xFF could be negative and print as eight hex
    // digits.
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (b >= 32 && b < 127 && b != '\\') {
      out += static_cast<char>(b);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

// Dictionaries with their keys sorted, so that the text is stable.
inline std::string DumpObject(const vz::PdfObject* object) {
  // A missing object reads "none", which keeps it apart from a PDF null object, written "null".
  if (!object) return "none";
  switch (object->GetKind()) {
    case vz::ObjectKind::Name:
      return "/" + Escaped(object->AsName()->GetValue());
    case vz::ObjectKind::String:
      return "(" + Escaped(object->AsString()->GetValue()) + ")";
    case vz::ObjectKind::Array: {
      std::string out = "[";
      const vz::PdfArray* array = object->AsArray();
      for (int32_t i = 0; i < array->GetCount(); ++i) {
        out += (i ? " " : "") + DumpObject(array->GetElement(i));
      }
      return out + "]";
    }
    case vz::ObjectKind::Dictionary: {
      std::vector<std::pair<std::string, std::string>> entries;
      const vz::PdfDictionary* dict = object->AsDictionary();
      int32_t position = dict->GetStartPosition();
      // GetNextElement fills in the key and moves the position on; zero ends the walk, and also
      // skips it for an empty dictionary.
      while (position) {
        vz::ByteString key;
        const vz::PdfObject* value = dict->GetNextElement(position, key);
        entries.emplace_back(Escaped(key), DumpObject(value));
      }
      std::sort(entries.begin(), entries.end());
      std::string out = "<<";
      // Each entry ends with a space, so expected texts read "<</A 1 >>", while an empty
      // dictionary is "<<>>".
      for (const auto& entry : entries) out += "/" + entry.first + " " + entry.second + " ";
      return out + ">>";
    }
    case vz::ObjectKind::Null:
      return "null";
    default:
      return std::string(object->GetString().c_str());
  }
}

// Use a new sink for each run, because the trace and the BX depth are never reset.
class TraceSink : public vz::ContentOperatorSink {
 public:
  bool DispatchOperator(vz::ContentSyntaxMachine& machine, vz::ByteStringView keyword) override {
    const std::string name(keyword.data(), keyword.GetLength());
    vz::OperandRing& operands = machine.GetOperands();
    std::string line = name + "(";
    // Index 0 is the newest operand, so counting down writes them in content order: "1 2 m" gives
    // m(1 2).
    for (int32_t i = operands.GetCount() - 1; i >= 0; --i) {
      line += DumpObject(operands.GetOperand(i));
      if (i) line += " ";
    }
    trace += line + ")\n";
    // The machine starts collecting an image only when the sink asks for it, so without this call
    // the image's entries and data would be read as ordinary content.
    if (name == "BI") machine.BeginInlineImage();
    if (name == "BX") ++compatibility;
    // BX sections nest, and an EX without its BX leaves the depth at zero.
    if (name == "EX" && compatibility > 0) --compatibility;
    // Returning false stops the machine, so an operator used in a new test case must be listed
    // here unless it stands between BX and EX.
    static const char* const kKnown[] = {"BI", "BT", "BX", "ET", "EX", "Q", "RG", "TJ", "Tf",
                                         "Tj", "cm", "gs", "h", "k", "l", "m", "n", "q", "re"};
    for (const char* known : kKnown) {
      if (name == known) return true;
    }
    return compatibility > 0;
  }

  // Runs once the image data has ended, at EI or at the end of the stream. The dictionary is
  // parsed anew from its collected text and belongs to this method, which releases it after
  // writing the line.
  void FinishInlineImage(vz::ContentSyntaxMachine& machine) override {
    const vz::BinaryBuffer& text = machine.GetInlineDictText();
    vz::PdfDictionary* dict = vz::ContentSyntaxMachine::ParseInlineImageDict(text.AsView());
    trace += "image " + DumpObject(dict) + " data(" +
             Escaped(machine.GetInlineData().GetByteString()) + ")\n";
    vz::PdfObject::Release(dict);
  }

  std::string trace;
  int compatibility = 0;
};

}  // namespace vz_test

#endif
