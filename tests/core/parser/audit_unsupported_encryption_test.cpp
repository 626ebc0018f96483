// Encryption the standard handler cannot do must reach the caller as result 4
// ("unsupported") through the whole open, whatever the password: a 3 would make
// the viewer ask for a password that can never work.

#include <gtest/gtest.h>

#include <string>

#include "tests/core/parser/parser_test_support.h"

namespace vz {
namespace {

using testing_support::LoadedPdf;
using testing_support::ReadFileBytes;

std::string CryptoFixture(const std::string& name) {
  return ReadFileBytes(std::string(VZ_TEST_DATA_DIR) + "/crypto/" + name);
}

TEST(AuditUnsupportedEncryption, CryptFiltersTheHandlerCannotDoGiveResult4) {
  struct Case {
    const char* file;
    const char* from;  // replaced once in the Encrypt dictionary
    const char* to;
  } cases[] = {
      {"aes-128.pdf", "/CFM /AESV2", "/CFM /AESV3"},
      {"aes-128.pdf", "/CFM /AESV2", "/CFM /Foo"},
      {"aes-128.pdf", "/CFM /AESV2", "/CFM /None"},
      {"aes-128.pdf", "/StmF /StdCF /StrF /StdCF", "/StmF /Identity /StrF /Identity"},
      {"aes-128.pdf", "/StrF /StdCF", "/StrF /Identity"},
      {"aes-128.pdf", "/StmF /StdCF", "/StmF /Identity"},
      {"aes-128.pdf", "/R 4", "/R 5"},
      {"aes-128.pdf", "/V 4", "/V 5"},
      {"rc4-128-v4.pdf", "/CFM /V2", "/CFM /AESV3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.from + " -> " + c.to);
    std::string bytes = CryptoFixture(c.file);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(LoadedPdf(bytes, "user").result, kLoadOk);  // the fixture itself opens
    const size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, std::string(c.from).size(), c.to);
    for (const char* password : {"user", "owner", "", "wrong"}) {
      EXPECT_EQ(LoadedPdf(bytes, password).result, kLoadSecurityError) << "'" << password << "'";
    }
  }
}

}  // namespace
}  // namespace vz
