// The resource tool run as the build runs it, on small manifests and tables:
// what a table entry makes, and which mistakes stop the build.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <wx/image.h>
#include <wx/log.h>

#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// The tool's exit code, or -1 when it did not exit normally, with everything it wrote to standard
// error.
struct Outcome {
  int code;
  std::string errors;
};

// Writes the manifest, the art table and a drawing into dir, then runs the tool through the shell
// on them and reads back its exit status and error output.
Outcome Resgen(const fs::path& dir, const std::string& manifest, const std::string& table) {
  std::ofstream(dir / "m.txt") << manifest;
  std::ofstream(dir / "art.txt") << table;
  // The fill is written as @COLOUR@ so that the table's COLOUR= option decides the colour that the
  // second test checks in the middle of the drawing.
  std::ofstream(dir / "drawing.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
         "<rect x='4' y='4' width='8' height='8' fill='#@COLOUR@'/><title>@VERSION@</title></svg>";
  // The output directory and the manifest go last. Standard error is sent to err.txt, which is
  // read back after the run.
  const std::string command = std::string("'") + VELMORAN_RESGEN + "' --art '" + (dir / "art.txt").string() +
                              "' --icons '" + VELMORAN_ICON_THEME + "' --rsvg '" + VELMORAN_RSVG +
                              "' --version 9.9 '" + (dir / "out").string() + "' '" + (dir / "m.txt").string() +
                              "' 2> '" + (dir / "err.txt").string() + "'";
  // std::system returns a wait status, from which WIFEXITED and WEXITSTATUS take the exit code.
  const int status = std::system(command.c_str());
  std::ifstream err(dir / "err.txt");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>())};
}

// One run of the tool: the manifest and table given, the exit code expected, and a fragment
// expected in its error output.
struct Case {
  const char* name;
  const char* manifest;
  const char* table;
  int code;
  const char* error;  // part of the message, or empty
};

TEST(ArtTable, MakesWhatItNamesAndStopsOnMistakes) {
  const Case cases[] = {
      {"icon and drawing", "image a.bmp 16 16 ff0000\nimage b.jpg 64 32 00ff00\n",
       "a.bmp icon actions/document-new\nb.jpg svg drawing.svg COLOUR=3465a4\n", 0, ""},
      // A table may name pictures that no manifest stages yet.
      {"entry no manifest stages", "image a.bmp 16 16 ff0000\n",
       "a.bmp icon actions/document-new\nlater/b.bmp icon places/folder\n", 0, ""},
      {"unknown icon", "image a.bmp 16 16 ff0000\n", "a.bmp icon actions/no-such-icon\n", 1,
       "no icon actions/no-such-icon"},
      {"unknown kind", "image a.bmp 16 16 ff0000\n", "a.bmp photo x.png\n", 1, "unknown source kind 'photo'"},
      {"unknown option", "image a.bmp 16 16 ff0000\n", "a.bmp icon places/folder sparkle\n", 1,
       "unknown picture option 'sparkle'"},
      {"same path twice", "image a.bmp 16 16 ff0000\n", "a.bmp icon places/folder\na.bmp icon places/folder\n", 1,
       "twice"},
      {"sound without notes", "wav s.wav 440 100\n", "s.wav icon places/folder\n", 1, "a sound needs notes"},
      {"picture from notes", "image a.bmp 16 16 ff0000\n", "a.bmp notes 440\n", 1, "makes no picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh root for each case, so that one case's output and err.txt never reach the next.
    TestRoot root;
    const Outcome run = Resgen(root.Root(), c.manifest, c.table);
    // The tool's error output is printed on failure so that its message shows.
    EXPECT_EQ(run.code, c.code) << run.errors;
    EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
  }
}

TEST(ArtTable, StagesIconsWithTheirTransparencyAndDrawingsAtTheManifestSize) {
  TestRoot root;
  // c.bmp is staged with no table entry, to be compared with the two that have entries.
  const Outcome run = Resgen(root.Root(), "image a.bmp 16 16 ff0000\nimage b.jpg 64 32 00ff00\nimage c.bmp 16 16 ff0000\n",
                         "a.bmp icon actions/media-playback-start mirror tint 4e9a06\n"
                         "b.jpg svg drawing.svg COLOUR=3465a4\n");
  ASSERT_EQ(run.code, 0) << run.errors;
  // The JPEG handler serves as the sign that the image handlers were already added.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxInitAllImageHandlers();
  // Keeps the toolkit's log messages quiet while the images are loaded, in this scope.
  wxLogNull quiet;
  wxImage icon((root.Root() / "out/a.bmp").string(), wxBITMAP_TYPE_BMP);
  ASSERT_TRUE(icon.IsOk());
  ASSERT_TRUE(icon.HasAlpha());
  // A transparent corner shows the icon kept its alpha channel.
  EXPECT_EQ(icon.GetAlpha(0, 0), 0);
  // The play arrow turned round points left: its broad end is on the right.
  int left = 0, right = 0;
  // Counts pixels with alpha above 128 in the left half (x 0 to 7) and the right half (x 8 to 15)
  // of the 16 by 16 icon; the mirror option should leave more of them on the right.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) left += icon.GetAlpha(x, y) > 128;
    for (int x = 8; x < 16; ++x) right += icon.GetAlpha(x, y) > 128;
  }
  EXPECT_LT(left, right);
  wxImage drawing((root.Root() / "out/b.jpg").string(), wxBITMAP_TYPE_JPEG);
  ASSERT_TRUE(drawing.IsOk());
  // 64 by 32 is the size the manifest line gives b.jpg, not the drawing's own 16 by 16.
  EXPECT_EQ(drawing.GetSize(), wxSize(64, 32));
  // Laid on white, the value of COLOUR filling the middle.
  EXPECT_GT(drawing.GetRed(1, 1), 240);
  // 0xa4 and 0x34 are the blue and red bytes of COLOUR=3465a4. The tolerance of 12 allows for JPEG
  // loss, and the centre (32, 16) lies inside the rectangle.
  EXPECT_NEAR(drawing.GetBlue(32, 16), 0xa4, 12);
  EXPECT_NEAR(drawing.GetRed(32, 16), 0x34, 12);
  // Without a table entry a picture is the plain stand-in, opaque.
  wxImage standIn((root.Root() / "out/c.bmp").string(), wxBITMAP_TYPE_BMP);
  ASSERT_TRUE(standIn.IsOk());
  EXPECT_FALSE(standIn.HasAlpha());
}

}  // namespace
