#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace volmira {

// A folder for a test's files inside this build's own tree, so that runs from other
// builds never share it: SUITE/NAME there, with whatever an earlier run left in it
// removed, and not yet made.
inline std::filesystem::path fresh_folder(const std::string& suite, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VOLMIRA_BINARY_DIR) / suite / name;
  std::filesystem::remove_all(dir);
  return dir;
}

// A folder no program can make, as a file stands where its parent must go:
// ROOT/a-file/NAME, with ROOT and the file made.
inline std::filesystem::path folder_under_a_file(const std::filesystem::path& root,
                                                 const std::string& name) {
  std::filesystem::create_directories(root);
  std::ofstream(root / "a-file") << "in the way";
  return root / "a-file" / name;
}

}  // namespace volmira
