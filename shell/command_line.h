#ifndef VZ_SHELL_COMMAND_LINE_H
#define VZ_SHELL_COMMAND_LINE_H

// The command line through which the file association hands over a document:
// tokens split at blanks and tabs, double quotes around a token with blanks.

#include "platform/afx_array.h"
#include "platform/afx_string.h"

class CCommandLineArgs {
 public:
  CString m_commandLine;
  CString m_pdfName;
  CString m_fdfName;
  int m_page = -1;
  CString m_bValue;  // the value after "-b"
  CArray<CString, const CString&> m_tokens;
  int m_position = 0;
};

void ParseCommandLine(CCommandLineArgs* args, const wchar_t* commandLine);
// The next token from the position on, empty at the end of the line.
CString NextCommandLineToken(CCommandLineArgs* args);

#endif
