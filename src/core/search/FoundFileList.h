// The found-files list's rows: the container with its shared folder table, the
// thread-safe queue that carries rows from the match handler to the list, the
// sort state and the column comparison with a fast sort that gives its order.
// Drawing and the model for the view belong to the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/search/FoundFileListStore.h"
#include "core/search/FoundFileRow.h"

namespace trawlix {

// Which column the rows are sorted by: the index of the clicked column (-1 for
// none; a new search resets it) and the direction.
struct SortState {
  int SortColumn = -1;
  bool SortDescending = false;
};

// A click on column `column`: the same column again inverts the direction,
// another column sorts ascending. While a search runs the click is refused
// (false, state unchanged) and the caller shows "Sorting not allowed while
// searching.".
bool ClickColumn(SortState& state, int column, bool searchRunning);

// The order of two rows under `state`: negative, 0 or positive. Names and the
// Ext and Location texts compare without regard to ASCII case; sizes by
// SizeValue, folders first; dates by reading the shown texts back with
// `readFormats` (the formats in force now), as text when either cannot be
// read. 0 while a search runs or for an unknown column. This is the reference
// order; SortRows gives the same order much faster.
int LV_FoundFilesCompare(const FoundFileRow& a, const FoundFileRow& b, const SortState& state,
                         const RowFormat& format, const TFormatSettings& readFormats,
                         bool searchRunning = false);

// Sorts stably by LV_FoundFilesCompare, computing each row's key once. Does
// nothing when no column is chosen.
void SortRows(std::vector<FoundFileRow>& rows, const SortState& state, const RowFormat& format,
              const TFormatSettings& readFormats);
// The order SortRows gives, as the present index of the row for each new
// position (the identity when no column is chosen); the rows stay unchanged.
std::vector<std::uint32_t> SortedOrder(const std::vector<FoundFileRow>& rows,
                                       const SortState& state, const RowFormat& format,
                                       const TFormatSettings& readFormats);

// Text comparison that folds only ASCII letters (upper case, so "_" sorts
// after letters), then compares UTF-16 code units.
int CompareTextAsciiCase(const QString& a, const QString& b);

// Shares one FoundFolder per distinct folder. Matches arrive folder by folder,
// so the last folder is checked before the table.
class FolderTable {
 public:
  FoundFolderRef Intern(const std::string& rawFolder);
  void Clear();
  std::size_t Count() const { return folders_.size(); }

 private:
  std::unordered_map<std::string, FoundFolderRef> folders_;
  FoundFolderRef last_;
};

// The list's rows in list order, with the format their texts are shown in.
class FoundFileList {
 public:
  explicit FoundFileList(RowFormat format = {});

  // A new search: no rows, no sort column, the format to show them in.
  void Clear(RowFormat format);
  void Clear();

  void Append(const std::string& folder, const TSearchRec& entry);
  // Moves a batch taken from a MatchRowQueue to the end, in its order.
  void AppendRows(std::vector<FoundFileRow>&& rows);

  std::size_t Count() const { return rows_.size(); }
  bool IsEmpty() const { return rows_.empty(); }
  const FoundFileRow& Row(std::size_t index) const { return rows_[index]; }
  // Iterable and indexable like a vector, and convertible to one (a copy).
  const FoundFileListStore& Rows() const { return rows_; }
  const RowFormat& Format() const { return format_; }

  // Drops the rows at the given indexes (any order, duplicates and indexes
  // past the end ignored); the others keep their order.
  void RemoveRows(std::vector<std::size_t> indexes);
  // After a rename: the row keeps its folder and takes the new raw name.
  void RenameRow(std::size_t index, const std::string& newRawName);

  const SortState& Sort() const { return sort_; }
  // A header click: refused while a search runs; otherwise updates the sort
  // state and sorts the rows, reading dates with `readFormats`.
  bool ClickColumn(int column, bool searchRunning, const TFormatSettings& readFormats);
  bool ClickColumn(int column, bool searchRunning);  // with the current formats
  // The same, also giving for each new position the row's index before the
  // sort (empty when refused), so that a view can move its selection along.
  bool ClickColumn(int column, bool searchRunning, const TFormatSettings& readFormats,
                   std::vector<std::uint32_t>& previousIndexes);

 private:
  FoundFileListStore rows_;
  FolderTable folders_;
  RowFormat format_;
  SortState sort_;
};

// Carries rows from the match handler (the worker thread in a threaded
// search) to the list on the main thread, which takes them in batches. Rows
// keep the match order.
class MatchRowQueue {
 public:
  void Push(const std::string& folder, const TSearchRec& entry);
  std::vector<FoundFileRow> TakeRows();
  std::size_t PendingCount() const;
  // A new search: pending rows and the folder table are dropped.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<FoundFileRow> pending_;
  FolderTable folders_;
};

}  // namespace trawlix
