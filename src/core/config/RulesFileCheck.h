// Telling a rules file from any other file, for those that open, run or save
// one: a picture or a settings file must never be taken for one, nor have
// the rules sections merged into it.
#pragma once

#include <QString>

namespace trawlix {

// Whether the file holds any of the sections [Mode], [Standard] and
// [Advanced]; without one it is not a rules file.
bool IsRulesFile(const QString& path);

// Whether saving rules may write into `path`: a file that is not there yet,
// an empty one or a rules file.
bool MaySaveRulesOver(const QString& path);

}  // namespace trawlix
