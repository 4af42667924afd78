// A fresh folder for one test, removed with everything in it afterwards. While
// it lives, the current directory is the folder (the programs keep their data
// files in the current directory).
#pragma once

#include <string>

namespace tw::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Whole-file helpers for fixtures and checks (empty string for a missing file).
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

}  // namespace tw::test
