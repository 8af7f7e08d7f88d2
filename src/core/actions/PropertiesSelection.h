// Which selected items a properties dialog for several rows shows: those that
// still exist and lie on the volume of the first of them.
#pragma once

#include <string>
#include <vector>

namespace trawlix {

// The paths of `paths` (in their order) that exist, limited to the volume
// (device) of the first existing one; empty when none exists.
std::vector<std::string> ItemsOnFirstVolume(const std::vector<std::string>& paths);

}  // namespace trawlix
