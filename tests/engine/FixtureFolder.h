// A temporary folder for one test's files, removed with everything in it when
// the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace trawlix::testing {

class FixtureFolder {
 public:
  FixtureFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trawlix-engine-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~FixtureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

  // Writes `content` byte for byte to the file `name` in the folder.
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace trawlix::testing
