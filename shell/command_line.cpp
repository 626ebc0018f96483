#include "shell/command_line.h"

#include "platform/utf16.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The last four units of the token equal the ending, letter case ignored.
bool EndsWith(const CString& token, const wchar_t* ending) {
  return token.GetLength() >= 4 && token.Right(4).CompareNoCase(ending) == 0;
}

}  // namespace

CString NextCommandLineToken(CCommandLineArgs* args) {
  const CString& line = args->m_commandLine;
  const int length = line.GetLength();
  int& at = args->m_position;
  while (at < length && IsBlank(line.GetAt(at))) ++at;
  if (at >= length) return CString();
  int start = at;
  int end = 0;
  if (line.GetAt(at) == L'"') {
    start = ++at;
    while (at < length && line.GetAt(at) != L'"') ++at;
    end = at;
    if (at < length) ++at;  // the closing quote
  } else {
    while (at < length && !IsBlank(line.GetAt(at))) ++at;
    end = at;
    if (at < length) ++at;  // the blank or tab
  }
  return line.Mid(start, end - start);
}

void ParseCommandLine(CCommandLineArgs* args, const wchar_t* commandLine) {
  args->m_commandLine = commandLine;
  args->m_position = 0;
  args->m_pdfName.Empty();
  args->m_fdfName.Empty();
  args->m_bValue.Empty();
  args->m_page = -1;
  args->m_tokens.RemoveAll();
  for (;;) {
    CString token = NextCommandLineToken(args);
    if (token.IsEmpty()) break;  // also an empty quoted token
    args->m_tokens.Add(token);
  }
  const int count = args->m_tokens.GetSize();
  for (int i = 0; i < count; ++i) {
    CString t = args->m_tokens[i];
    if (t.CompareNoCase(L"-p") == 0 && i + 1 < count) {
      args->m_page = vz::Utf16ToInt(args->m_tokens[i + 1]);
      t = args->m_tokens[++i];
    }
    if (t.CompareNoCase(L"-b") == 0 && i + 1 < count) args->m_bValue = args->m_tokens[++i];
    // "-zw" and "-zp" are recognised by the handheld's parser but change nothing.
    if (EndsWith(t, L".pdf")) {
      args->m_pdfName = t;
    } else if (EndsWith(t, L".fdf")) {
      args->m_fdfName = t;
    }
  }
}
