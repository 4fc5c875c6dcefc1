#pragma once
// A folder tree copied into a new folder, for a backup or a deployment: a
// copy that holds everything it refers to, or nothing.
//
// A link in the place of the tree is followed: the tree it leads to is
// copied. A link inside the tree is copied as a link only when it is
// relative and, read from its own folder, never climbs above the tree's root
// (a link it passes through read the same way): in the copy it then leads
// to the copy's own. A link judged by where it leads now would let one that
// leaves the tree and comes back by its name ("../../P/SDK") lead, in a copy
// elsewhere, to the original. Anything but files, folders and such links (a
// named pipe, a device, a socket) has no content a copy could hold.
//
// The tree is walked through the descriptors of its folders, never by path
// and never through a link, and each link's text is read once: what is
// copied is what was judged, even while another process changes the tree.
#include <string>

// Why the tree `from` cannot be copied to the new folder `to`, or empty when
// it can: it is no folder, `to` would lie inside it (a tree holding its own
// copy would be copied into itself without end), or it holds a link or a
// file of the kinds above, named with the reason. Nothing is made.
std::string TreeCopyRefusal(const std::string& from, const std::string& to);

// Copies the tree `from` to the new folder `to`, which must not exist. Files
// and folders keep their permission bits and the sticky bit, but not
// set-user-ID and set-group-ID: a copy is no program of its owner's. The
// links are judged as the copy holds them, once it holds them all. Throws
// std::runtime_error naming the file and the system's reason (a full disk, a
// file that may not be read, one of the refusals above); what was made is
// left for the caller to remove (RemoveTree).
void CopyTree(const std::string& from, const std::string& to);

// Removes the file or folder tree at `path`, nothing when there is none,
// never following a link. Each folder is given its owner's full permission
// first: a copy keeps folder modes such as 0555 that forbid removing what
// they hold. Throws std::runtime_error naming the first entry that could not
// be removed and the system's reason.
void RemoveTree(const std::string& path);
