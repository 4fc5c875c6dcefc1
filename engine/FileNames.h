#pragma once
// Names and paths: the engine's 8-bit paths, relative to the working folder,
// with "/" and "\" both separating folders, and the names the user types or
// files carry that may become file, folder or package entry names.
#include <cstddef>
#include <string>

// The one place where a path becomes the form the file system takes:
// every "\" becomes "/".
std::string NormalisePath(std::string path);

// The folder a path lies in: "." for a bare name, "/" for one at the root.
std::string FolderOf(const std::string& path);

// True for a single plain name component that can safely become a file or
// folder name: not empty, no "/" or "\", not "." or "..".
bool IsPlainName(const std::string& name);

// The longest project, package or scene name the engine takes: the file
// names made from it, with the counter, UID and companion extensions a
// scene's files add, stay within the 255 bytes a file name may have.
constexpr std::size_t kLongestName = 160;

// Why a name typed by the user or read from a file cannot become a file,
// folder or package entry name that reads back the same; empty when it can.
// Refused are names that are no plain name, hold a control character (a line
// end would split "Engine.initiation"), are not UTF-8 text (the user
// interface cannot show them), hold "#", ":" or "%" (the package reader takes
// them for its location syntax) or "=" (it splits the project's line in
// "Engine.initiation"), end with "." (the toolkit's file system takes a
// folder ending in ".." for the folder above), or are longer than `longest`
// bytes.
std::string NameRefusal(const std::string& name, std::size_t longest = kLongestName);
