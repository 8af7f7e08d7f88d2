// Choosing the items of a properties dialog for several rows.
#include "core/actions/PropertiesSelection.h"

#include <sys/stat.h>

#include <optional>

namespace trawlix {

std::vector<std::string> ItemsOnFirstVolume(const std::vector<std::string>& paths) {
  std::vector<std::string> items;
  std::optional<dev_t> volume;
  for (const std::string& path : paths) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) continue;
    if (!volume) volume = status.st_dev;
    if (status.st_dev == *volume) items.push_back(path);
  }
  return items;
}

}  // namespace trawlix
