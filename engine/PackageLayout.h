#pragma once
// Where the bytes of a package archive's entries lie in its file, read from
// the headers themselves, apart from any zip library.
#include <string>

// Why the package is damaged, naming it, when its entries cannot be read
// one apart from another: the bytes of two entries (a local header and the
// data after it) overlap, an entry's run into the central directory, or an
// entry has no local header where the central directory puts it. Entries
// laid over one shared stream each inflate within a sound ratio, yet the
// whole inflates thousands of times the package's size: such a package is
// refused before anything is inflated. Empty when every entry lies apart,
// and for a file that cannot be opened or holds no archive end record (the
// zip readers' own errors tell those).
std::string PackageLayoutFault(const std::string& path);
