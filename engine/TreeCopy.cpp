#include "engine/TreeCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/FileNames.h"

namespace fs = std::filesystem;

namespace {

// A path's text with the system's reason, as every failure here names it.
// Called with errno as it stands: the arguments make no text of their own
// before it is read.
std::string Because(const char* what, const std::string& path, int error) {
  return std::string(what) + " '" + path + "': " + std::strerror(error);
}

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  throw std::runtime_error(Because(what, path, error));
}

// True when `path` is `tree` or lies inside it (both resolved).
bool Within(const fs::path& path, const fs::path& tree) {
  auto p = path.begin();
  for (auto t = tree.begin(); t != tree.end(); ++t, ++p) {
    if (p == path.end() || *p != *t) return false;
  }
  return true;
}

// At most this many links are passed through on the way to a link's target,
// as the system itself counts them.
constexpr int kLinksFollowed = 40;

// Why the link `tree`/`link` leads out of the tree, or empty when it stays
// inside. Its text is read from its own folder, component by component: a
// link on the way is read the same way, by its own text, and never by where
// it leads on this disk.
std::string LinkLeaves(const fs::path& tree, const fs::path& link) {
  const fs::path folder = link.parent_path();
  std::vector<fs::path> place(folder.begin(), folder.end());
  std::error_code error;
  fs::path text = fs::read_symlink(tree / link, error);
  if (error) return Because("cannot read the link", (tree / link).string(), error.value());
  std::deque<fs::path> rest(text.begin(), text.end());
  int followed = 0;
  while (!rest.empty()) {
    if (text.is_absolute())
      return "leads to '" + text.string() + "', an absolute path, which a copy would still follow";
    const fs::path step = rest.front();
    rest.pop_front();
    if (step.empty() || step == ".") continue;
    if (step == "..") {
      if (place.empty())
        return "leads to '" + text.string() + "', above the folder copied, which a copy would not hold";
      place.pop_back();
      continue;
    }
    place.push_back(step);
    fs::path here = tree;
    for (const fs::path& component : place) here /= component;
    if (!fs::is_symlink(fs::symlink_status(here, error))) continue;
    if (++followed > kLinksFollowed) return "leads through more than 40 links";
    text = fs::read_symlink(here, error);
    if (error) return Because("cannot read the link", here.string(), error.value());
    place.pop_back();
    rest.insert(rest.begin(), text.begin(), text.end());
  }
  return std::string();
}

// The kind of a file that a copy cannot hold, for the reason that names it.
const char* Unholdable(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return nullptr;
}

// Why the entry `tree`/`inside` cannot be copied, or empty. `shown` is its
// path as the user knows it.
std::string EntryRefusal(const fs::path& tree, const fs::path& inside, const std::string& shown) {
  struct stat status;
  if (::lstat((tree / inside).c_str(), &status) != 0) return Because("cannot look at", shown, errno);
  if (S_ISLNK(status.st_mode)) {
    const std::string leaves = LinkLeaves(tree, inside);
    return leaves.empty() ? leaves : "the link '" + shown + "' " + leaves;
  }
  if (const char* kind = Unholdable(status.st_mode)) {
    return "'" + shown + "' is " + std::string(kind) + ", whose content no copy can hold";
  }
  return std::string();
}

// A resolved folder, or empty.
fs::path ResolvedFolder(const std::string& path) {
  std::error_code error;
  const fs::path resolved = fs::canonical(NormalisePath(path), error);
  if (error || !fs::is_directory(resolved, error)) return fs::path();
  return resolved;
}

// Where the new folder `to` would lie, resolved (it does not exist yet).
fs::path ResolvedTarget(const std::string& to) {
  const fs::path target(NormalisePath(to));
  std::error_code error;
  const fs::path parent = fs::weakly_canonical(target.parent_path(), error);
  return error ? fs::path() : parent / target.filename();
}

std::string PlaceRefusal(const std::string& from, const std::string& to) {
  const fs::path tree = ResolvedFolder(from);
  if (tree.empty()) return "'" + from + "' is no folder";
  const fs::path target = ResolvedTarget(to);
  if (target.empty() || Within(target, tree)) {
    return "'" + from + "' leads to '" + tree.string() + "', which would hold its own copy '" + to + "'";
  }
  return std::string();
}

// The tree's entries, depth first in the order the folders list them, with
// the first refusal among them.
std::string WalkRefusal(const std::string& from) {
  const fs::path tree(NormalisePath(from));
  std::vector<fs::path> folders{fs::path()};
  while (!folders.empty()) {
    const fs::path folder = folders.back();
    folders.pop_back();
    std::error_code error;
    for (fs::directory_iterator it(tree / folder, error), end; it != end; it.increment(error)) {
      if (error) break;
      const fs::path inside = folder / it->path().filename();
      const std::string shown = from + "/" + inside.generic_string();
      const std::string refusal = EntryRefusal(tree, inside, shown);
      if (!refusal.empty()) return refusal;
      if (fs::is_directory(it->symlink_status(error))) folders.push_back(inside);
    }
    if (error) {
      const std::string shown = folder.empty() ? from : from + "/" + folder.generic_string();
      return Because("cannot read the folder", shown, error.value());
    }
  }
  return std::string();
}

// The permission bits a copy keeps.
mode_t Kept(mode_t mode) { return mode & 0777; }

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

void CopyFile(const fs::path& from, const fs::path& to, const std::string& shown, const std::string& made) {
  // Not through a link, and not a pipe a reader would wait on.
  Descriptor in{::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) Fail("cannot open", shown, errno);
  struct stat status;
  if (::fstat(in.fd, &status) != 0) Fail("cannot look at", shown, errno);
  if (const char* kind = Unholdable(status.st_mode)) {
    throw std::runtime_error("'" + shown + "' is " + std::string(kind) + ", whose content no copy can hold");
  }
  Descriptor out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (out.fd < 0) Fail("cannot create", made, errno);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", shown, errno);
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = ::write(out.fd, buffer.data() + done, static_cast<size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail("cannot write", made, errno);
      done += written;
    }
  }
  if (::fchmod(out.fd, Kept(status.st_mode)) != 0) Fail("cannot set the mode of", made, errno);
  const int closed = ::close(out.fd);
  out.fd = -1;
  // A file system that writes late reports a full disk here.
  if (closed != 0) Fail("cannot write", made, errno);
}

void CopyInto(const fs::path& tree, const fs::path& inside, const std::string& from, const fs::path& target,
              const std::string& to) {
  const std::string shown = inside.empty() ? from : from + "/" + inside.generic_string();
  const std::string made = inside.empty() ? to : to + "/" + inside.generic_string();
  const fs::path source = inside.empty() ? tree : tree / inside;
  const fs::path copy = inside.empty() ? target : target / inside;
  // The tree itself may be a link, followed; inside it a link is copied.
  struct stat status;
  if ((inside.empty() ? ::stat(source.c_str(), &status) : ::lstat(source.c_str(), &status)) != 0) {
    Fail("cannot look at", shown, errno);
  }
  if (S_ISLNK(status.st_mode)) {
    // Judged again as it is copied: the tree may have changed since.
    const std::string leaves = LinkLeaves(tree, inside);
    if (!leaves.empty()) throw std::runtime_error("the link '" + shown + "' " + leaves);
    std::error_code error;
    const fs::path text = fs::read_symlink(source, error);
    if (error) Fail("cannot read the link", shown, error.value());
    if (::symlink(text.c_str(), copy.c_str()) != 0) Fail("cannot create the link", made, errno);
    return;
  }
  if (!S_ISDIR(status.st_mode)) {
    CopyFile(source, copy, shown, made);
    return;
  }
  if (::mkdir(copy.c_str(), 0700) != 0) Fail("cannot create the folder", made, errno);
  std::error_code error;
  for (fs::directory_iterator it(source, error), end; it != end; it.increment(error)) {
    if (error) break;
    CopyInto(tree, inside / it->path().filename(), from, target, to);
  }
  if (error) Fail("cannot read the folder", shown, error.value());
  // Set last: a folder its owner may not write into is still filled.
  if (::chmod(copy.c_str(), Kept(status.st_mode)) != 0) Fail("cannot set the mode of", made, errno);
}

}  // namespace

std::string TreeCopyRefusal(const std::string& from, const std::string& to) {
  const std::string place = PlaceRefusal(from, to);
  return place.empty() ? WalkRefusal(from) : place;
}

void CopyTree(const std::string& from, const std::string& to) {
  const std::string place = PlaceRefusal(from, to);
  if (!place.empty()) throw std::runtime_error(place);
  CopyInto(fs::path(NormalisePath(from)), fs::path(), from, fs::path(NormalisePath(to)), to);
}
