// Optional content visibility: configurations written for the case, and the
// configurations of the corpus's optional-content files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/objects/pdf_array.h"
#include "engine/core/objects/pdf_dictionary.h"
#include "engine/core/parser/document.h"
#include "engine/page/optional_content.h"
#include "tests/core/parser/parser_test_support.h"
#include "tests/support/pdf_fixture.h"

namespace vz_test {
namespace {

using vz::testing_support::LoadedPdf;

// Groups 10 to 13 under the given OCProperties (no entry when empty); group
// 12 has a usage that is off for viewing and on for printing; objects 20 on
// are the caller's.
std::string GroupsPdf(const std::string& properties,
                      const std::vector<std::string>& others = {}) {
  PdfWriter w;
  w.Obj(1, "<< /Type /Catalog /Pages 2 0 R" +
               (properties.empty() ? std::string() : " /OCProperties " + properties) + " >>");
  w.Obj(2, "<< /Type /Pages /Count 0 /Kids [] >>");
  for (int n : {10, 11, 13}) w.Obj(n, "<< /Type /OCG /Name (G" + std::to_string(n) + ") >>");
  w.Obj(12,
        "<< /Type /OCG /Name (G12) /Usage << /View << /ViewState /OFF >> /Print << /PrintState "
        "/ON >> >> >>");
  for (size_t i = 0; i < others.size(); ++i) w.Obj(20 + static_cast<int>(i), others[i]);
  const size_t xref = w.XRefTable();
  w.Trailer("<< /Size " + std::to_string(20 + others.size()) + " /Root 1 0 R >>", xref);
  return w.Text();
}

bool GroupVisible(LoadedPdf& pdf, uint32_t num, bool forPrint = false) {
  return vz::IsGroupVisible(pdf.doc(), pdf.doc()->GetIndirectObject(num)->GetDict(), forPrint);
}

TEST(OptionalContentTest, DefaultConfiguration) {
  struct Case {
    const char* what;
    std::string properties;
    // Visibility of groups 10, 11, 12 for viewing, then 12 for printing.
    std::string expected;
  } cases[] = {
      {"no OCProperties", "", "1111"},
      {"no default configuration", "<< /OCGs [10 0 R] >>", "0000"},
      {"BaseState missing, group in OFF", "<< /D << /OFF [11 0 R] >> >>", "1011"},
      {"BaseState OFF, group in ON", "<< /D << /BaseState /OFF /ON [10 0 R] >> >>", "1000"},
      {"BaseState Unchanged counts as ON", "<< /D << /BaseState /Unchanged >> >>", "1111"},
      // AS works over the base state, and only on the groups it lists.
      {"AS for viewing over the lists",
       "<< /D << /OFF [11 0 R] /AS [<< /Event /View /Category [/View] /OCGs [10 0 R 12 0 R] "
       ">>] >> >>",
       "1001"},
      {"AS for printing",
       "<< /D << /BaseState /OFF /AS [<< /Event /Print /Category [/Print] /OCGs [12 0 R] >>] "
       ">> >>",
       "0001"},
      {"AS with an event of neither kind",
       "<< /D << /AS [<< /Event /Export /Category [/View] /OCGs [12 0 R] >>] >> >>", "1111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedPdf pdf(GroupsPdf(c.properties));
    ASSERT_EQ(pdf.result, vz::kLoadOk);
    std::string got;
    for (uint32_t num : {10u, 11u, 12u}) got += GroupVisible(pdf, num) ? '1' : '0';
    got += GroupVisible(pdf, 12, true) ? '1' : '0';
    EXPECT_EQ(got, c.expected);
  }
}

TEST(OptionalContentTest, MembershipPolicies) {
  // Group 11 is off, the others on.
  struct Case {
    const char* membership;
    bool visible;
  } cases[] = {
      {"<< /Type /OCMD /P /AllOn /OCGs [10 0 R 11 0 R 13 0 R] >>", false},
      {"<< /Type /OCMD /P /AllOn /OCGs [10 0 R 13 0 R] >>", true},
      {"<< /Type /OCMD /P /AllOff /OCGs [11 0 R 11 0 R] >>", true},
      {"<< /Type /OCMD /P /AllOff /OCGs [11 0 R 10 0 R] >>", false},
      {"<< /Type /OCMD /P /AnyOff /OCGs [10 0 R 13 0 R] >>", false},
      {"<< /Type /OCMD /P /AnyOff /OCGs [10 0 R 11 0 R] >>", true},
      {"<< /Type /OCMD /OCGs [11 0 R 10 0 R] >>", true},  // AnyOn
      {"<< /Type /OCMD /P /Strange /OCGs [11 0 R] >>", false},
      {"<< /Type /OCMD /P /AllOff /OCGs 11 0 R >>", true},
      {"<< /Type /OCMD /P /AnyOn /OCGs 11 0 R >>", false},
      {"<< /Type /OCMD /P /AllOn /OCGs 10 0 R >>", true},
      // Without groups a membership dictionary hides nothing.
      {"<< /Type /OCMD /P /AllOn >>", true},
      {"<< /Type /OCMD /P /AnyOn /OCGs [] >>", true},
      {"<< /Type /OCMD /OCGs 5 >>", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.membership);
    LoadedPdf pdf(GroupsPdf("<< /D << /OFF [11 0 R] >> >>", {c.membership}));
    ASSERT_EQ(pdf.result, vz::kLoadOk);
    EXPECT_EQ(vz::IsContentVisible(pdf.doc(), pdf.doc()->GetIndirectObject(20), false), c.visible);
  }
  LoadedPdf pdf(GroupsPdf("<< /D << /OFF [11 0 R] >> >>"));
  EXPECT_TRUE(vz::IsContentVisible(pdf.doc(), nullptr, false));
  EXPECT_FALSE(vz::IsContentVisible(pdf.doc(), pdf.doc()->GetIndirectObject(11), false));
}

// Each group of the corpus's optional-content files, in the order of
// OCProperties' OCGs: visible for viewing, visible for printing, as their
// configurations set them (example 24: a view-only group, a print-only group,
// and a group in OFF that its usage turns on).
TEST(OptionalContentTest, CorpusConfigurations) {
  struct File {
    const char* path;
    std::vector<std::string> groups;
  } files[] = {
      {"generated/tcpdf-examples/example_024.pdf", {"10", "01", "11"}},
      {"verapdf-corpus/verapdf-6-9-t03-pass-a.pdf", {"11", "11"}},
      {"pdf-association/pdf20examples/pdf20-utf8-test.pdf", {"00", "00"}},
  };
  for (const File& file : files) {
    SCOPED_TRACE(file.path);
    LoadedPdf pdf(vz::testing_support::ReadFileBytes(vz::testing_support::CorpusPath(file.path)));
    ASSERT_EQ(pdf.result, vz::kLoadOk);
    const vz::PdfDictionary* properties = pdf.doc()->GetRoot()->GetDict("OCProperties");
    ASSERT_NE(properties, nullptr);
    const vz::PdfArray* groups = properties->GetArray("OCGs");
    ASSERT_NE(groups, nullptr);
    std::vector<std::string> got;
    for (int32_t i = 0; i < groups->GetCount(); ++i) {
      const vz::PdfDictionary* group = groups->GetDict(i);
      got.push_back(std::string(vz::IsGroupVisible(pdf.doc(), group, false) ? "1" : "0") +
                    (vz::IsGroupVisible(pdf.doc(), group, true) ? "1" : "0"));
    }
    EXPECT_EQ(got, file.groups);
  }
}

}  // namespace
}  // namespace vz_test
