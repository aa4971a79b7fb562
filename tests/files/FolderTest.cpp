/*
 * Checks how a file is opened by name inside an already opened folder, and how little-endian
 * numbers and four-letter tags are read from and written to byte vectors. The opening test is a
 * table: each row gets its own temporary folder, Make fills it, and the row's flags and link rule
 * go to OpenRegularFile. Besides the result, it checks that a refused open left no trace on disk.
 */
#include "platform/files/Folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/LittleEndian.h"
#include "tests/support/TempFolder.h"

namespace zelkomi::files {
namespace {

using testsupport::TempFolder;

// What lies under the name "entry", beside a regular file "target".
enum class Entry { RegularFile, LinkToFile, DanglingLink, Folder, Pipe };

struct OpenCase {
  Entry entry;
  Links links;
  int flags;
  bool opens;
  bool link;  // refused as a link
};

// Needs a fresh folder, since create_symlink and mkfifo fail when "entry" already exists. A failed
// ASSERT here leaves only this function, not the calling test.
void Make(const TempFolder& folder, Entry entry) {
  const auto path = folder.Path() / "entry";
  testsupport::WriteBytes(folder.Path() / "target", {1, 2, 3});
  switch (entry) {
    case Entry::RegularFile: testsupport::WriteBytes(path, {4}); break;
    case Entry::LinkToFile: std::filesystem::create_symlink(folder.Path() / "target", path); break;
    case Entry::DanglingLink: std::filesystem::create_symlink(folder.Path() / "gone", path); break;
    case Entry::Folder: std::filesystem::create_directory(path); break;
    case Entry::Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
  }
}

TEST(OpenRegularFile, OpensOnlyRegularFilesAndFollowsALinkOnlyWhenTold) {
  // The dangling link rows pass O_CREAT because a plain open would follow the link and create
  // "gone". The pipe rows have no process at the other end, so an ordinary blocking open would
  // hang the test.
  const std::vector<OpenCase> cases{
      {Entry::RegularFile, Links::Refuse, O_RDWR, true, false},
      {Entry::LinkToFile, Links::Follow, O_RDONLY, true, false},
      {Entry::LinkToFile, Links::Refuse, O_RDONLY, false, true},
      {Entry::LinkToFile, Links::Refuse, O_RDWR, false, true},
      {Entry::DanglingLink, Links::Refuse, O_RDWR | O_CREAT, false, true},
      {Entry::DanglingLink, Links::Refuse, O_RDWR | O_CREAT | O_EXCL, false, true},
      {Entry::Folder, Links::Follow, O_RDONLY, false, false},
      {Entry::Pipe, Links::Follow, O_RDONLY, false, false},
      {Entry::Pipe, Links::Refuse, O_WRONLY, false, false},
  };
  for (const OpenCase& c : cases) {
    TempFolder folder;
    Make(folder, c.entry);
    const Descriptor opened = OpenFolder(folder.AsAppFolder());
    ASSERT_TRUE(opened);
    const OpenedFile file = OpenRegularFile(opened.Get(), "entry", c.flags, c.links);
    const std::string what = "entry " + std::to_string(static_cast<int>(c.entry)) + ", flags " +
                             std::to_string(c.flags);
    EXPECT_EQ(static_cast<bool>(file.file), c.opens) << what;
    EXPECT_EQ(file.link, c.link) << what;
    // A refused link counts as not regular too, so both flags are set for it.
    EXPECT_EQ(file.notRegular, !c.opens) << what;
    // Nothing was made where a link points.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone")) << what;
    EXPECT_EQ(testsupport::ReadBytes(folder.Path() / "target"), (testsupport::Bytes{1, 2, 3}))
        << what;
  }
}

TEST(LittleEndian, ReadsLowByteFirstAndTagsOnlyWithinTheBytes) {
  const std::vector<std::uint8_t> bytes{'d', 'a', 't', 'a', 0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(LittleEndian(bytes, 4, 4), 0x12345678u);
  // Two bytes from offset 4 are 0x78 and 0x56, giving 0x78 + (0x56 << 8) = 0x5678.
  EXPECT_EQ(LittleEndian(bytes, 4, 2), 0x5678u);
  EXPECT_EQ(LittleEndian(bytes, 7, 1), 0x12u);
  EXPECT_TRUE(IsTag(bytes, 0, "data"));
  EXPECT_FALSE(IsTag(bytes, 1, "data"));
  EXPECT_FALSE(IsTag(bytes, 6, "xV4\x12"));  // runs past the end
  // Offset 9 lies past all 8 bytes, where an unsigned size minus offset would wrap round to a huge
  // number.
  EXPECT_FALSE(IsTag(bytes, 9, "data"));

  std::vector<std::uint8_t> written;
  AppendLittleEndian(written, 0x12345678u, 4);
  // Appends after the four bytes already there, low byte 0xCD first.
  AppendLittleEndian(written, 0xABCDu, 2);
  EXPECT_EQ(written, (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB}));
}

}  // namespace
}  // namespace zelkomi::files
