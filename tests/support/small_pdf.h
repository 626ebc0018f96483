#ifndef VZ_TESTS_SUPPORT_SMALL_PDF_H
#define VZ_TESTS_SUPPORT_SMALL_PDF_H

// Stream objects as text, without the test framework, so that the fuzz
// targets build them too (with the numbered files of numbered_pdf.h).

#include <string>

#include "tests/support/numbered_pdf.h"

namespace vz_test {

// The text of a stream's body (dictionary with its /Length, and the data).
inline std::string StreamBody(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

}  // namespace vz_test

#endif
