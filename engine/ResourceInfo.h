#pragma once
// The descriptor of a file kept in a package: where the file lies on disk and
// in which package, and its identity. Seventeen texts, each stored under one
// key of the resource script (".v_res"), in this order.
#include <string>

// The two files beside every packaged file: its descriptor, and the
// descriptor's preview picture.
inline std::string DescriptorFileOf(const std::string& file) { return file + ".v_res"; }
inline std::string PreviewFileOf(const std::string& file) { return file + ".v_res.v_prev"; }

class ResourceInfo {
 public:
  ResourceInfo();

  std::string m_FileName;    // with its extension, such as "Application.vpk"
  std::string m_BaseName;    // without it, such as "Application"
  std::string m_OldBaseName; // what restoring the package names goes back to
  std::string m_Extension;   // without the dot: "vpk", "ovpk", "v_world", "v_scene", "v_flow"
  std::string m_Path;        // the file on disk, relative to the working folder
  std::string m_ParentPath;  // its folder, ending in "/"
  std::string m_PackId = "NULL";    // the file name of the package that holds the file
  std::string m_PackPath = "NULL";  // the path of that package
  std::string m_UID;
  std::string m_Flag;
  std::string m_Commentary;
  std::string m_ImportSource;  // where the file came from
  std::string m_ResourceSize;
  std::string m_TimeResourceCreation;
  std::string m_TimeResourceImport;
  std::string m_ScriptExtension = "v_res";
  std::string m_ScriptCommentary = "The engine`s every resource file contains Resource script (*.v_res)";
};
