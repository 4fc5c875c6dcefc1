#include "engine/TreeCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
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

// An open file or folder, closed when it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_Fd(fd) {}
  Descriptor(Descriptor&& other) noexcept : m_Fd(other.m_Fd) { other.m_Fd = -1; }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (m_Fd >= 0) ::close(m_Fd);
  }
  int Get() const { return m_Fd; }
  // Closes it with the system's answer: a file system that writes late
  // reports a full disk here.
  int Close() {
    const int fd = m_Fd;
    m_Fd = -1;
    return ::close(fd);
  }

 private:
  int m_Fd;
};

// A folder is only ever opened as itself: a link in its place is refused.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The path of `name` in the folder at `folder`, as the user knows it.
std::string Inside(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The names in the open folder, but "." and "..", in the order it lists them.
std::vector<std::string> NamesIn(int folder, const std::string& shown) {
  const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (own < 0) Fail("cannot read the folder", shown, errno);
  DIR* listing = ::fdopendir(own);
  if (!listing) {
    const int error = errno;
    ::close(own);
    Fail("cannot read the folder", shown, error);
  }
  ::rewinddir(listing);
  std::vector<std::string> names;
  int error = 0;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (!entry) {
      error = errno;
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  if (error != 0) Fail("cannot read the folder", shown, error);
  return names;
}

// The text of the link `name` in the open folder, read once.
std::string LinkText(int folder, const std::string& name, const std::string& shown) {
  std::vector<char> text(256);
  for (;;) {
    const ssize_t got = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (got < 0) Fail("cannot read the link", shown, errno);
    if (static_cast<std::size_t>(got) < text.size()) return std::string(text.data(), static_cast<std::size_t>(got));
    text.resize(text.size() * 2);
  }
}

// The links of a tree by their place inside it ("SDK/Docs"), each with the
// one text read from it, in the order they were met.
struct Links {
  std::map<std::string, std::string> texts;
  std::vector<std::string> order;
  void Add(const std::string& place, const std::string& text) {
    order.push_back(place);
    texts.emplace(place, text);
  }
};

// At most this many links are passed through on the way to a link's target,
// as the system itself counts them.
constexpr int kLinksFollowed = 40;

// Why the link at `link` leads out of the tree, or empty when it stays
// inside. Its text is read from its own folder, component by component: a
// link on the way is read the same way, by its own text as the walk read
// it, and never by where it leads on this disk.
std::string LinkLeaves(const Links& links, const std::string& link) {
  std::vector<std::string> place;
  for (const fs::path& component : fs::path(link).parent_path()) place.push_back(component.string());
  fs::path text = links.texts.at(link);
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
    place.push_back(step.string());
    std::string here;
    for (const std::string& component : place) here = Inside(here, component);
    const auto passed = links.texts.find(here);
    if (passed == links.texts.end()) continue;
    if (++followed > kLinksFollowed) return "leads through more than 40 links";
    text = passed->second;
    place.pop_back();
    rest.insert(rest.begin(), text.begin(), text.end());
  }
  return std::string();
}

// The first link that leads out of the tree, named with the reason, or empty.
std::string LinkRefusal(const Links& links, const std::string& from) {
  for (const std::string& link : links.order) {
    const std::string leaves = LinkLeaves(links, link);
    if (!leaves.empty()) return "the link '" + from + "/" + link + "' " + leaves;
  }
  return std::string();
}

// Refuses a file that a copy cannot hold, naming it and its kind.
void RefuseUnholdable(mode_t mode, const std::string& shown) {
  const char* kind = nullptr;
  if (S_ISFIFO(mode)) kind = "a named pipe";
  if (S_ISSOCK(mode)) kind = "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "a device";
  if (kind) throw std::runtime_error("'" + shown + "' is " + std::string(kind) + ", whose content no copy can hold");
}

// Where the new folder `to` would lie, resolved (it does not exist yet).
fs::path ResolvedTarget(const std::string& to) {
  const fs::path target(NormalisePath(to));
  std::error_code error;
  const fs::path parent = fs::weakly_canonical(target.parent_path(), error);
  return error ? fs::path() : parent / target.filename();
}

// The tree open, followed when it is a link; refused when the copy `to`
// would lie inside the folder opened.
Descriptor OpenTree(const std::string& from, const std::string& to) {
  Descriptor tree(::open(NormalisePath(from).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (tree.Get() < 0) throw std::runtime_error("'" + from + "' is no folder");
  std::error_code error;
  const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(tree.Get()), error);
  const fs::path target = ResolvedTarget(to);
  if (error || target.empty() || Within(target, opened)) {
    throw std::runtime_error("'" + from + "' leads to '" + opened.string() + "', which would hold its own copy '" + to +
                             "'");
  }
  return tree;
}

// Records the links below the open folder at `inside`; throws at the first
// file no copy can hold or folder that cannot be read.
void Survey(int folder, const std::string& inside, const std::string& from, Links& links) {
  for (const std::string& name : NamesIn(folder, Inside(from, inside))) {
    const std::string place = Inside(inside, name);
    const std::string shown = Inside(from, place);
    struct stat status;
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) Fail("cannot look at", shown, errno);
    if (S_ISLNK(status.st_mode)) {
      links.Add(place, LinkText(folder, name, shown));
      continue;
    }
    RefuseUnholdable(status.st_mode, shown);
    if (!S_ISDIR(status.st_mode)) continue;
    const Descriptor below(::openat(folder, name.c_str(), kFolderFlags));
    if (below.Get() < 0) Fail("cannot read the folder", shown, errno);
    Survey(below.Get(), place, from, links);
  }
}

// The permission bits a copy keeps.
mode_t Kept(mode_t mode) { return mode & 01777; }

// One copy under way: the paths shown for the tree and its copy, and the
// links the copy holds.
struct Copying {
  const std::string& from;
  const std::string& to;
  Links links;
};

void CopyFile(int source, int copy, const std::string& name, const std::string& shown, const std::string& made) {
  // Not through a link, and not a pipe a reader would wait on.
  const Descriptor in(::openat(source, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (in.Get() < 0) Fail("cannot open", shown, errno);
  struct stat status;
  if (::fstat(in.Get(), &status) != 0) Fail("cannot look at", shown, errno);
  RefuseUnholdable(status.st_mode, shown);
  Descriptor out(::openat(copy, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (out.Get() < 0) Fail("cannot create", made, errno);
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot read", shown, errno);
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t written = ::write(out.Get(), buffer.data() + done, static_cast<std::size_t>(got - done));
      if (written < 0 && errno == EINTR) continue;
      if (written < 0) Fail("cannot write", made, errno);
      done += written;
    }
  }
  if (::fchmod(out.Get(), Kept(status.st_mode)) != 0) Fail("cannot set the mode of", made, errno);
  if (out.Close() != 0) Fail("cannot write", made, errno);
}

void CopyFolder(int source, int copy, const std::string& inside, Copying& copying);

// Copies what the open folder `source` holds into the open folder `copy`.
void CopyEntries(int source, int copy, const std::string& inside, Copying& copying) {
  for (const std::string& name : NamesIn(source, Inside(copying.from, inside))) {
    const std::string place = Inside(inside, name);
    const std::string shown = Inside(copying.from, place);
    const std::string made = Inside(copying.to, place);
    struct stat status;
    if (::fstatat(source, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) Fail("cannot look at", shown, errno);
    if (S_ISLNK(status.st_mode)) {
      // The copy holds the very text that is judged once the copy is whole.
      const std::string text = LinkText(source, name, shown);
      if (::symlinkat(text.c_str(), copy, name.c_str()) != 0) Fail("cannot create the link", made, errno);
      copying.links.Add(place, text);
    } else if (S_ISDIR(status.st_mode)) {
      const Descriptor below(::openat(source, name.c_str(), kFolderFlags));
      if (below.Get() < 0) Fail("cannot read the folder", shown, errno);
      if (::mkdirat(copy, name.c_str(), 0700) != 0) Fail("cannot create the folder", made, errno);
      const Descriptor copyBelow(::openat(copy, name.c_str(), kFolderFlags));
      if (copyBelow.Get() < 0) Fail("cannot open the folder", made, errno);
      CopyFolder(below.Get(), copyBelow.Get(), place, copying);
    } else {
      CopyFile(source, copy, name, shown, made);
    }
  }
}

// Fills the new folder `copy` and gives it the mode of `source`, set last:
// a folder its owner may not write into is still filled.
void CopyFolder(int source, int copy, const std::string& inside, Copying& copying) {
  struct stat status;
  if (::fstat(source, &status) != 0) Fail("cannot look at", Inside(copying.from, inside), errno);
  CopyEntries(source, copy, inside, copying);
  if (::fchmod(copy, Kept(status.st_mode)) != 0) Fail("cannot set the mode of", Inside(copying.to, inside), errno);
}

// Gives the folder `name` in the open folder `parent` its owner's full
// permission, never through a link. Where that is not ours to give, the
// removal that follows names what it could not remove.
void OwnerMayAll(int parent, const char* name, mode_t mode) {
  if ((mode & S_IRWXU) != S_IRWXU) ::fchmodat(parent, name, (mode | S_IRWXU) & 07777, AT_SYMLINK_NOFOLLOW);
}

// Removes everything the open folder holds.
void Empty(int folder, const std::string& shown) {
  for (const std::string& name : NamesIn(folder, shown)) {
    const std::string path = shown + "/" + name;
    struct stat status;
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) Fail("cannot look at", path, errno);
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder) {
      OwnerMayAll(folder, name.c_str(), status.st_mode);
      const Descriptor below(::openat(folder, name.c_str(), kFolderFlags));
      if (below.Get() < 0) Fail("cannot read the folder", path, errno);
      Empty(below.Get(), path);
    }
    if (::unlinkat(folder, name.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0) Fail("cannot remove", path, errno);
  }
}

}  // namespace

std::string TreeCopyRefusal(const std::string& from, const std::string& to) {
  try {
    const Descriptor tree = OpenTree(from, to);
    Links links;
    Survey(tree.Get(), std::string(), from, links);
    return LinkRefusal(links, from);
  } catch (const std::runtime_error& refusal) {
    return refusal.what();
  }
}

void CopyTree(const std::string& from, const std::string& to) {
  const Descriptor tree = OpenTree(from, to);
  const std::string target = NormalisePath(to);
  if (::mkdir(target.c_str(), 0700) != 0) Fail("cannot create the folder", to, errno);
  const Descriptor copy(::open(target.c_str(), kFolderFlags));
  if (copy.Get() < 0) Fail("cannot open the folder", to, errno);
  Copying copying{from, to, Links()};
  struct stat status;
  if (::fstat(tree.Get(), &status) != 0) Fail("cannot look at", from, errno);
  CopyEntries(tree.Get(), copy.Get(), std::string(), copying);
  // Judged as the copy holds them: a link changed while the tree was walked
  // is judged by the text it was copied with.
  const std::string leaves = LinkRefusal(copying.links, from);
  if (!leaves.empty()) throw std::runtime_error(leaves);
  if (::fchmod(copy.Get(), Kept(status.st_mode)) != 0) Fail("cannot set the mode of", to, errno);
}

void RemoveTree(const std::string& path) {
  const std::string at = NormalisePath(path);
  struct stat status;
  if (::lstat(at.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    Fail("cannot look at", path, errno);
  }
  if (S_ISDIR(status.st_mode)) {
    OwnerMayAll(AT_FDCWD, at.c_str(), status.st_mode);
    {
      const Descriptor tree(::open(at.c_str(), kFolderFlags));
      if (tree.Get() < 0) Fail("cannot read the folder", path, errno);
      Empty(tree.Get(), path);
    }
    if (::rmdir(at.c_str()) != 0) Fail("cannot remove", path, errno);
  } else if (::unlink(at.c_str()) != 0) {
    Fail("cannot remove", path, errno);
  }
}
