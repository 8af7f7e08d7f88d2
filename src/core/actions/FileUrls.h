// File URLs built from raw path bytes, so that names that are not UTF-8 reach
// other programs unchanged, and the two clipboard and drag formats for a set
// of files (text/uri-list and the GNOME file-manager list).
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>
#include <vector>

namespace trawlix {

// "file://" + the absolute path with every byte other than the unreserved URI
// characters and "/" written as %XX.
QByteArray FileUrlOfRawPath(std::string_view path);

// One URL per line, each line ended by CR LF, as text/uri-list asks.
QByteArray UriListOfRawPaths(const std::vector<std::string>& paths);

// "copy" then one URL per line: what file managers paste as a copy
// (x-special/gnome-copied-files).
QByteArray GnomeCopiedFilesOfRawPaths(const std::vector<std::string>& paths);

}  // namespace trawlix
