// The shell's host callbacks: the contract the viewer core relies on (as the
// test host of the viewer's own tests keeps it) and the shell's own answers.
#include "tests/support/winelib_gtest.h"

#include <string.h>

#include "engine/core/bitmap/bitmap.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/host_services.h"
#include "tests/shell/shell_test_support.h"

namespace vz_test {
namespace {

// Calls the shell's callback table the way the viewer does, through the struct and with the
// table's own userData. FillHostServices on a local table is enough for the file, image, path and
// text tests; the glyph and error tests go through InitViewerServices on theApp's table and end
// with ViewerShutdown. The document file, the presented image and the retry count are globals, so
// a test sets up the state it needs and then checks the globals as well as the return values.
const std::string kCorpusFile = std::string(VZ_CORPUS_DIR) + "/debian/alqalam/lasthafs.pdf";

// The flag is a separate global and must be set beside the file, as the error tests read it to see
// whether the document is still held. A failed open leaves the flag as it was.
bool OpenDocumentFile(const std::string& path) {
  if (!g_documentFile.Open(WinePath(path), CFile::modeRead | CFile::shareDenyNone)) return false;
  g_documentFileOpen = 1;
  return true;
}

TEST(HostServicesFile, SeekAndReadFollowTheCallbackContract) {
  HostServices s = {};
  FillHostServices(&s);
  ASSERT_EQ(&g_documentFile, s.userData);
  ASSERT_TRUE(OpenDocumentFile(kCorpusFile)) << "corpus file missing: " << kCorpusFile;

  // Origin 2 counts from the end, 0 from the start and 1 from the current position. The result is
  // the new position, so moving by 0 from the end gives the file's size.
  const int32_t size = s.seekFile(s.userData, 0, 2);
  EXPECT_GT(size, 5);
  EXPECT_EQ(0, s.seekFile(s.userData, 0, 0));
  char head[5] = {};
  int32_t got = 0;
  EXPECT_EQ(5, s.readFile(s.userData, head, 5, &got));
  EXPECT_EQ(5, got);
  EXPECT_EQ("%PDF-", std::string(head, 5));
  // The read left the position at 5, and 2 more from there makes 7.
  EXPECT_EQ(7, s.seekFile(s.userData, 2, 1));

  s.seekFile(s.userData, size - 2, 0);
  char tail[8] = {};
  got = 0;
  s.readFile(s.userData, tail, 8, &got);
  EXPECT_EQ(2, got);  // short read at the end
  // An unknown origin: 0, and the file does not move.
  EXPECT_EQ(0, s.seekFile(s.userData, 0, 3));
  EXPECT_EQ(0, s.seekFile(s.userData, 0, -1));
  // Moving by 0 from the current position only reports it. It is still the end reached by the
  // short read, so the two refused calls moved nothing although they returned 0.
  EXPECT_EQ(size, s.seekFile(s.userData, 0, 1));

  CloseDocumentFile();
  // A count no read could give, so that an untouched variable can be told from one set to 0.
  got = -5;
  EXPECT_EQ(0, s.readFile(s.userData, tail, 8, &got));
  EXPECT_EQ(-5, got);  // untouched without a file
  EXPECT_EQ(0, s.seekFile(s.userData, 0, 2));
}

TEST(HostServicesPresent, KeepsACopyOfTheLastImageOnly) {
  HostServices s = {};
  FillHostServices(&s);
  uint16_t first[4 * 2] = {1, 2, 3, 4, 5, 6, 7, 8};
  const ViewerRect dirty = {1, 2, 3, 4};
  // The stride is in bytes: 4 pixels of 2 bytes make 8. Width and height follow it.
  s.presentBitmap(s.userData, &dirty, first, 8, 4, 2);
  ASSERT_EQ(1, g_presentedImage.ready);
  first[0] = 99;  // the viewer may reuse its buffer at once
  EXPECT_EQ(1, reinterpret_cast<const uint16_t*>(g_presentedImage.pixels)[0]);
  // The right edge comes from the dirty rectangle, the width from the call's own argument.
  EXPECT_EQ(3, g_presentedImage.right);
  EXPECT_EQ(4, g_presentedImage.width);
  // A stride, width or height below 1 changes nothing; the waiting image stays.
  s.presentBitmap(s.userData, &dirty, first, 0, 4, 2);
  // Here first[0] is already 99, so an image wrongly taken from one of these calls would show 99
  // instead of 1.
  s.presentBitmap(s.userData, &dirty, first, 8, 0, 2);
  s.presentBitmap(s.userData, &dirty, first, 8, 4, -1);
  EXPECT_EQ(1, g_presentedImage.ready);
  EXPECT_EQ(1, reinterpret_cast<const uint16_t*>(g_presentedImage.pixels)[0]);
  uint16_t second[2] = {42, 43};
  // A new image replaces the waiting one, size included, even though nobody has emptied the first.
  s.presentBitmap(s.userData, &dirty, second, 4, 2, 1);
  EXPECT_EQ(42, reinterpret_cast<const uint16_t*>(g_presentedImage.pixels)[0]);
  EXPECT_EQ(2, g_presentedImage.width);
  EXPECT_EQ(1, g_presentedImage.height);
  EmptyPresentedImage();
  EXPECT_EQ(0, g_presentedImage.ready);
}

TEST(HostServicesGlyphs, FixedBoxAndMasksOfOnlyZeroAnd255) {
  InitViewerServices(&theApp.m_hostServices);
  const HostServices& s = theApp.m_hostServices;
  const ViewerRect box = s.glyphBox(s.userData, 17, 65);
  EXPECT_EQ(0, box.left);
  EXPECT_EQ(-220, box.top);
  EXPECT_EQ(1000, box.right);
  EXPECT_EQ(780, box.bottom);

  // Start values that show whether the call wrote anything: a space returns 0 and leaves them
  // alone.
  int32_t left = -1, top = -1;
  uint8_t* mask = nullptr;
  EXPECT_EQ(0, s.renderGlyph(s.userData, 32, &left, &top, &mask, 24));
  EXPECT_EQ(nullptr, mask);
  EXPECT_EQ(-1, left);

  for (uint32_t code : {0x41u, 0x5b8bu, 0x10041u /* the low 16 bits count */}) {
    // Reset on each round, so a pointer seen afterwards must come from this call and not from the
    // previous character.
    mask = nullptr;
    EXPECT_EQ(1, s.renderGlyph(s.userData, code, &left, &top, &mask, 24)) << code;
    ASSERT_NE(nullptr, mask);
    EXPECT_EQ(2, left);   // 24 x 0.1, truncated
    EXPECT_EQ(19, top);   // 24 x 0.8, truncated
    int ink = 0;
    // Once false it stays false, so a bad mask gives one failure instead of up to 576.
    bool onlyTwoValues = true;
    for (int i = 0; i < 24 * 24; ++i) {
      onlyTwoValues &= mask[i] == 0 || mask[i] == 255;
      ink += mask[i] == 255;
    }
    EXPECT_TRUE(onlyTwoValues) << code;
    EXPECT_GT(ink, 10) << code;  // the character was drawn
    // A box filled completely would pass the ink check above, so it is ruled out here.
    EXPECT_LT(ink, 24 * 24) << code;
  }
  ViewerShutdown();
}

TEST(HostServicesErrors, SilentRestartOnceThenMessages) {
  MessageBoxRecorder boxes;
  InitViewerServices(&theApp.m_hostServices);
  const HostServices& s = theApp.m_hostServices;
  ASSERT_TRUE(OpenDocumentFile(kCorpusFile)) << "corpus file missing: " << kCorpusFile;
  // Allows exactly one silent retry. The first report uses it up, and the second finds 0 left,
  // shows the message and closes the file.
  g_memoryRetriesLeft = 1;
  s.reportError(s.userData, ViewerErrorOutOfMemory);
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(0, g_memoryRetriesLeft);
  EXPECT_EQ(1, g_documentFileOpen);  // the file stays open until the next open, close or exit
  s.reportError(s.userData, ViewerErrorOutOfMemory);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ("File too big to open!", boxes.texts[0]);
  EXPECT_EQ(0, g_documentFileOpen);

  s.reportError(s.userData, ViewerErrorRenderFailed);  // no file open: the message all the same
  s.reportError(s.userData, 1);                        // not a code of the viewer's: nothing
  // The second out-of-memory report closed the file, so it is opened again to show that a parse
  // error closes it too.
  ASSERT_TRUE(OpenDocumentFile(kCorpusFile));
  s.reportError(s.userData, ViewerErrorParseFailed);
  EXPECT_EQ(0, g_documentFileOpen);
  // One message each for memory, rendering and parsing; the unknown code 1 added none.
  ASSERT_EQ(3u, boxes.texts.size());
  EXPECT_EQ("File can't open!", boxes.texts[1]);
  EXPECT_EQ("File can't open!", boxes.texts[2]);
  ViewerShutdown();
}

TEST(HostServicesPaths, FilesByPath) {
  HostServices s = {};
  FillHostServices(&s);
  const uint16_t* folder = reinterpret_cast<const uint16_t*>(L"by path");
  const uint16_t* file = reinterpret_cast<const uint16_t*>(L"by path\\data.bin");
  // Clears a folder left by an earlier run, or the first createDirectory would return 0. It works
  // only on an empty folder.
  RemoveDirectoryW(L"by path");
  EXPECT_EQ(1, s.createDirectory(s.userData, folder));
  EXPECT_EQ(0, s.createDirectory(s.userData, folder));  // exists already
  EXPECT_EQ(1, s.writeFileByPath(s.userData, file, "0123456789", 10));
  EXPECT_EQ(1, s.writeFileByPath(s.userData, file, "abcdef", 6));  // an existing file is truncated
  EXPECT_EQ(6, s.fileSizeByPath(s.userData, file));
  char buffer[8] = {};
  // The size asked for must equal the file's length: 5 against 6 is refused, not read in part.
  EXPECT_EQ(0, s.readFileByPath(s.userData, file, buffer, 5));  // not the file's length
  EXPECT_EQ(1, s.readFileByPath(s.userData, file, buffer, 6));
  EXPECT_EQ(0, memcmp(buffer, "abcdef", 6));
  EXPECT_EQ(1, s.deleteFileByPath(s.userData, file));
  EXPECT_EQ(0, s.deleteFileByPath(s.userData, file));
  // A missing file gives size 0, so this result alone does not tell it from an empty one.
  EXPECT_EQ(0, s.fileSizeByPath(s.userData, file));
  EXPECT_EQ(0, s.readFileByPath(s.userData, file, buffer, 6));
  RemoveDirectoryW(L"by path");
}

TEST(HostServicesText, DrawsBlackTextOnA32BitBitmap) {
  HostServices s = {};
  FillHostServices(&s);
  const uint16_t* text = reinterpret_cast<const uint16_t*>(L"WW");
  EXPECT_EQ(0, s.drawTextOnBitmap(s.userData, text, nullptr, 0, 0, 12));
  vz::Bitmap bitmap;
  ASSERT_TRUE(bitmap.Create(40, 20, vz::BitmapFormat::Rgb32));
  // All pixels start white, so the black ones counted below come from the text.
  bitmap.Clear(0xFFFFFFFF);
  EXPECT_EQ(1, s.drawTextOnBitmap(s.userData, text, &bitmap, 2, 2, 16));
  int black = 0, white = 0;
  for (int y = 0; y < 20; ++y) {
    const uint8_t* row = bitmap.GetScanline(y);
    for (int x = 0; x < 40; ++x) {
      // The fourth byte is left out, so its value after drawing does not matter.
      const uint32_t rgb = row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16);
      black += rgb == 0;
      white += rgb == 0xFFFFFF;
    }
  }
  // Loose bounds out of 800 pixels, since the exact count depends on the font. Pixels of
  // in-between shades count as neither.
  EXPECT_GT(black, 10);
  EXPECT_GT(white, 200);  // only the text's pixels changed
  vz::Bitmap grey;
  ASSERT_TRUE(grey.Create(8, 8, vz::BitmapFormat::EightBpp));
  EXPECT_EQ(0, s.drawTextOnBitmap(s.userData, text, &grey, 0, 0, 8));
}

}  // namespace
}  // namespace vz_test
