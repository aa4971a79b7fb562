#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files/Descriptor.h"

namespace zelkomi::files {

// Files are reached relative to an open descriptor of their folder, one name at a time: the
// system takes at most 4,096 bytes of path in one call, and a game may well be run from a
// folder deeper than that.

enum class MissingFolders { Fail, Create };

// The folder as a descriptor for reaching what it holds, opened name by name from "/" (or the
// current folder for a relative path; an empty path is the current folder). With Create the
// missing folders on the way are made, private to the user. Empty, with errno set, when the
// folder cannot be reached.
Descriptor OpenFolder(const std::string& path, MissingFolders missing = MissingFolders::Fail);

// The names the folder holds, "." and ".." left out; nothing when it cannot be listed.
std::optional<std::vector<std::string>> FolderNames(int folder);

// Whether this process could make a new file in the folder, as the kernel decides it for the
// effective user (so root too), on a file system that is not mounted read-only.
bool FolderTakesNewFiles(int folder);

// A folder entry opened without ever waiting: a named pipe or a device may block an open or a
// read for ever, so the open does not wait and anything but a regular file is refused.
struct OpenedFile {
  Descriptor file;  // empty when the open failed or the entry was refused
  int error = 0;    // errno of a failed open
  bool notRegular = false;
  bool link = false;  // a symbolic link, refused as such

  // Why there is no file, as a line on standard error says it.
  std::string Reason() const;
};

// Whether a symbolic link under the name is taken for what it leads to. A file the game
// writes never is: a link planted in its folder would make it write wherever the link points.
enum class Links { Follow, Refuse };

// folder: a descriptor of the folder, or AT_FDCWD for a name that is a whole path.
// flags: the access (O_RDONLY, O_WRONLY, O_RDWR), with O_CREAT to make a missing file (and
// O_EXCL to make only a new one).
OpenedFile OpenRegularFile(int folder, const std::string& name, int flags, Links links);

}  // namespace zelkomi::files
