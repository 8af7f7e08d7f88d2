// The found-files model: row texts come from the list's rows when a view asks
// for them, so a million rows cost the model nothing beyond the rows.
#include "gui/search/FoundFilesModel.h"

#include <QApplication>
#include <QBrush>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "core/search/ColumnLayout.h"
#include "core/text/Translate.h"

namespace trawlix {

namespace {

// Serves the found files to Qt's views and keeps them informed of every change. list_ holds all
// rows; while a filter is on, shown_ holds the list indexes of the rows that pass, in ascending
// order, and a model row is a position in shown_. ListIndex and ModelRow translate between the
// two, and ModelRow's binary search depends on that order. Additions, removals, sorts and filter
// changes are announced through Qt's begin and end calls or layout signals, so views never see a
// half-made change. Changes in the number of rows end with ReportCounts.
const QColor kBandColor(0xF0, 0xF0, 0xF0);
const QColor kNewRowColor(0xD8, 0xF2, 0xD8);
const QColor kChangedRowColor(0xFF, 0xEF, 0xC0);

// As a plain int, the form every view and header of Qt 6 reads.
QVariant ColumnAlignment(int column, bool extensionColumnShown) {
  const Qt::Alignment horizontal =
      IsRightAlignedColumn(column, extensionColumnShown) ? Qt::AlignRight : Qt::AlignLeft;
  return static_cast<int>(horizontal | Qt::AlignVCenter);
}

}  // namespace

// The text cache is built from list_'s format, so list_ has to be declared before texts_ in the
// class: members are initialised in that order.
FoundFilesModel::FoundFilesModel(QObject* parent)
    : QAbstractTableModel(parent),
      texts_(std::make_unique<RowTextCache>(list_.Format())),
      windowColor_(Qt::white) {}

FoundFilesModel::~FoundFilesModel() = default;

// Empties the list for a new search. The filter stays in force, so rows appended later are still
// tested against it, while the run marks are dropped.
void FoundFilesModel::Clear(const RowFormat& format) {
  beginResetModel();
  list_.Clear(format);
  // Cached texts were made in the old format.
  texts_ = std::make_unique<RowTextCache>(list_.Format());
  shown_.clear();
  runMarks_.clear();
  endResetModel();
  ReportCounts();
}

// Takes the rows over by move, so whatever is needed from them, the filter's verdict and their
// number, is read before the list gets them.
void FoundFilesModel::AppendRows(std::vector<FoundFileRow>&& rows) {
  if (rows.empty()) return;
  if (filtered_) {
    // Only the rows the filter keeps become model rows.
    const auto firstIndex = static_cast<std::uint32_t>(list_.Count());
    // Holds list indexes, not positions in the batch. With 100 rows present and three arriving, of
    // which the first and third pass, it becomes 100 and 102. These exceed every index in shown_,
    // so adding them at the end keeps it ascending.
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (FilterMatches(filter_, rows[i]))
        kept.push_back(firstIndex + static_cast<std::uint32_t>(i));
    // With no row kept there is nothing to announce, as an empty range is not valid for
    // beginInsertRows. The list still grows, so the counts are reported all the same.
    if (kept.empty()) {
      list_.AppendRows(std::move(rows));
    } else {
      const int first = static_cast<int>(shown_.size());
      beginInsertRows(QModelIndex(), first, first + static_cast<int>(kept.size()) - 1);
      list_.AppendRows(std::move(rows));
      shown_.insert(shown_.end(), kept.begin(), kept.end());
      endInsertRows();
    }
    ReportCounts();
    return;
  }
  const int first = static_cast<int>(list_.Count());
  // Has to come before the list grows: unfiltered, rowCount reads the list directly, and views
  // must still find the old count at this point.
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  list_.AppendRows(std::move(rows));
  endInsertRows();
  ReportCounts();
}

void FoundFilesModel::Append(const std::string& folder, const TSearchRec& entry) {
  if (filtered_) {
    // The row joins the list (and its shared folders) first; the model sees
    // it only when the filter keeps it.
    list_.Append(folder, entry);
    // The list has already grown here, but rowCount counts shown_ while filtered, so the insertion
    // is still announced before the model's own count changes.
    const std::size_t index = list_.Count() - 1;
    if (FilterMatches(filter_, list_.Row(index))) {
      const int row = static_cast<int>(shown_.size());
      beginInsertRows(QModelIndex(), row, row);
      shown_.push_back(static_cast<std::uint32_t>(index));
      endInsertRows();
    }
    ReportCounts();
    return;
  }
  const int row = static_cast<int>(list_.Count());
  beginInsertRows(QModelIndex(), row, row);
  list_.Append(folder, entry);
  endInsertRows();
  ReportCounts();
}

// Takes a list index, not a model row; one past the end is ignored.
void FoundFilesModel::RenameRow(std::size_t index, const std::string& newRawName) {
  if (index >= list_.Count()) return;
  list_.RenameRow(index, newRawName);
  // A renamed row stays shown even when its new name no longer passes the
  // filter: it should not vanish under the user's hands.
  const int row = ModelRow(index);
  // A row the filter hides has changed in the list, but no view has to be told.
  if (row < 0) return;
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
}

// Takes list indexes in any order. Those past the end are dropped and duplicates merged: 7, 3, 4,
// 4 becomes 3, 4, 7 and gives the runs 3 to 4 and 7 to 7. Row 7 then goes first, so 3 and 4 still
// mean the same rows.
void FoundFilesModel::RemoveRows(const std::vector<std::size_t>& indexes) {
  std::vector<std::size_t> doomed;
  doomed.reserve(indexes.size());
  for (std::size_t index : indexes)
    if (index < list_.Count()) doomed.push_back(index);
  if (doomed.empty()) return;
  // Both the runs and the binary search in RemoveFilteredRows need the indexes ascending and
  // without duplicates.
  std::sort(doomed.begin(), doomed.end());
  doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
  if (filtered_) {
    RemoveFilteredRows(doomed);
    ReportCounts();
    return;
  }
  // Runs of neighbouring rows, removed last first so the earlier indexes hold.
  std::vector<std::pair<std::size_t, std::size_t>> runs;  // first, last
  for (std::size_t index : doomed) {
    if (!runs.empty() && runs.back().second + 1 == index)
      runs.back().second = index;
    else
      runs.emplace_back(index, index);
  }
  // A few runs keep the view's scroll position and the other rows' selection;
  // each costs a pass over the rows, so many scattered rows reset instead.
  constexpr std::size_t kMostRuns = 32;
  // A reset makes views drop their selection, the price for not passing over the rows once per
  // run.
  if (runs.size() > kMostRuns) {
    beginResetModel();
    list_.RemoveRows(std::move(doomed));
    endResetModel();
    ReportCounts();
    return;
  }
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    beginRemoveRows(QModelIndex(), static_cast<int>(run->first), static_cast<int>(run->second));
    std::vector<std::size_t> rows(run->second - run->first + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
      rows[i] = run->first + i;
    list_.RemoveRows(std::move(rows));
    endRemoveRows();
  }
  ReportCounts();
}

// Expects ascending, unique list indexes. Works in three steps whose order matters: take the model
// rows out of shown_, correct the indexes left there, then shrink the list.
void FoundFilesModel::RemoveFilteredRows(const std::vector<std::size_t>& doomed) {
  // The model rows of the doomed rows that are shown, in runs.
  std::vector<std::pair<int, int>> runs;  // first, last model row
  for (std::size_t index : doomed) {
    const int row = ModelRow(index);
    if (row < 0) continue;
    // Runs are of neighbouring model rows, which need not be neighbours in the list. With shown_
    // as 2, 5, 9, removing list rows 2 and 5 is the single run 0 to 1.
    if (!runs.empty() && runs.back().second + 1 == row)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  // The list keeps its rows until the model rows are gone, so that whatever
  // the view asks in between still finds them.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    beginRemoveRows(QModelIndex(), run->first, run->second);
    shown_.erase(shown_.begin() + run->first, shown_.begin() + run->second + 1);
    endRemoveRows();
  }
  // The rows after a removed one move up by the removed rows before them.
  for (std::uint32_t& index : shown_) {
    // Counts the removed rows in front of this one. With 5 and 6 removed, index 2 stays and 9
    // becomes 7. This waits until the last endRemoveRows, because views may ask for rows during
    // the signals, when the list still has its old numbering.
    const auto before = std::lower_bound(doomed.begin(), doomed.end(), std::size_t{index});
    index -= static_cast<std::uint32_t>(before - doomed.begin());
  }
  list_.RemoveRows(doomed);
}

// Reads the dates and sizes by the format settings in force now.
bool FoundFilesModel::ClickColumn(int column, bool searchRunning) {
  return ClickColumn(column, searchRunning, CurrentFormatSettings());
}

// Sorts by the clicked column and moves selections along. Returns false during a search or when
// the list declines the click. The layout signal has to go out before the order changes, so it is
// sent before the outcome is known, and a declined click answers it with layoutChanged to keep the
// pair complete.
bool FoundFilesModel::ClickColumn(int column, bool searchRunning,
                                  const TFormatSettings& readFormats) {
  if (searchRunning) return false;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<std::uint32_t> previous;
  if (!list_.ClickColumn(column, searchRunning, readFormats, previous)) {
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return false;
  }
  // Persistent indexes (selection, current row) move with their rows.
  const QModelIndexList from = persistentIndexList();
  if (!from.isEmpty()) {
    // previous tells for each new position which old index stands there; this table is its
    // inverse. With previous as 2, 0, 1 it becomes 1, 2, 0: old row 0 is now at position 1 and old
    // row 2 at the top.
    std::vector<std::uint32_t> newRowOf(previous.size());
    for (std::size_t position = 0; position < previous.size(); ++position)
      newRowOf[previous[position]] = static_cast<std::uint32_t>(position);
    // The persistent indexes still hold old model rows, and MoveShownRows overwrites shown_, so
    // the old set is kept for translating them.
    const std::vector<std::uint32_t> oldShown = shown_;
    if (filtered_) MoveShownRows(previous);
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from) {
      const auto oldRow = static_cast<std::size_t>(index.row());
      // From old model row to old list index. A row outside the old set gets a value one past the
      // table, which the next step turns into an invalid index.
      const std::size_t oldIndex =
          !filtered_ ? oldRow : (oldRow < oldShown.size() ? oldShown[oldRow] : newRowOf.size());
      const int newRow = oldIndex < newRowOf.size() ? ModelRow(newRowOf[oldIndex]) : -1;
      to.append(newRow >= 0 ? createIndex(newRow, index.column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
  } else if (filtered_) {
    MoveShownRows(previous);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return true;
}

void FoundFilesModel::SetBands(bool on) {
  if (bands_ == on) return;
  bands_ = on;
  EmitAllRowsChanged({Qt::BackgroundRole});
}

void FoundFilesModel::SetListEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  EmitAllRowsChanged({Qt::BackgroundRole});
}

// The colour shows only while the list is disabled, so otherwise it is just kept for later.
void FoundFilesModel::SetWindowColor(QColor color) {
  if (windowColor_ == color) return;
  windowColor_ = color;
  if (!enabled_) EmitAllRowsChanged({Qt::BackgroundRole});
}

void FoundFilesModel::SetIconsShown(bool shown) {
  if (icons_ == shown) return;
  icons_ = shown;
  EmitAllRowsChanged({Qt::DecorationRole});
}

// Functions cannot be compared, so the icons are refreshed on every call as long as they are
// shown.
void FoundFilesModel::SetIconLookup(IconLookup lookup) {
  iconLookup_ = std::move(lookup);
  if (icons_) EmitAllRowsChanged({Qt::DecorationRole});
}

void FoundFilesModel::SetColumnCaptions(const QStringList& translatedCaptions) {
  captions_ = translatedCaptions;
  const int columns = columnCount();
  if (columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

// Takes a model row, so the bands alternate over the rows on screen even when a filter hides some
// between them. The first row is white, the second banded.
QColor FoundFilesModel::RowBackground(int row) const {
  if (!enabled_) return windowColor_;
  return (bands_ && row % 2 == 1) ? kBandColor : QColor(Qt::white);
}

int FoundFilesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(filtered_ ? shown_.size() : list_.Count());
}

// Changing the filter resets the model, so views lose their selection. A text that parses to an
// empty filter turns filtering off.
void FoundFilesModel::SetFilter(const QString& text) {
  if (text == filterText_) return;
  // Typing on narrows: the rows shown now are the only ones left to test.
  const bool narrows = filtered_ && FilterNarrows(filterText_, text);
  filterText_ = text;
  filter_ = ParseListFilter(text);
  beginResetModel();
  const bool wasFiltered = filtered_;
  filtered_ = !filter_.IsEmpty();
  // Three cases: test only the rows shown now, test the whole list, or stop filtering. The last
  // swaps with an empty vector instead of clearing, because clear would keep the memory of a long
  // list.
  if (filtered_ && narrows && wasFiltered)
    shown_ = ShownRowsAmong(list_.Rows(), filter_, shown_);
  else if (filtered_)
    shown_ = ShownRows(list_.Rows(), filter_);
  else
    std::vector<std::uint32_t>().swap(shown_);
  endResetModel();
  ReportCounts();
}

// Unfiltered, the row is passed through unchecked, so callers must give a valid one. Filtered, a
// row out of range yields the list's count, which is no valid index.
std::size_t FoundFilesModel::ListIndex(int row) const {
  if (!filtered_) return static_cast<std::size_t>(row);
  return row >= 0 && static_cast<std::size_t>(row) < shown_.size() ? shown_[row] : list_.Count();
}

// Gives -1 for an index past the end or a row the filter hides. With shown_ as 2, 5, 9, index 5
// gives row 1 and index 6 gives -1.
int FoundFilesModel::ModelRow(std::size_t index) const {
  if (index >= list_.Count()) return -1;
  if (!filtered_) return static_cast<int>(index);
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), index);
  return at != shown_.end() && *at == index ? static_cast<int>(at - shown_.begin()) : -1;
}

std::vector<std::size_t> FoundFilesModel::ShownListIndexes() const {
  std::vector<std::size_t> indexes;
  indexes.reserve(static_cast<std::size_t>(rowCount()));
  for (int row = 0; row < rowCount(); ++row)
    indexes.push_back(ListIndex(row));
  return indexes;
}

// Must run once per sort, while shown_ still holds the old, ascending indexes. With shown_ as 0, 2
// and previous as 2, 0, 1, positions 0 and 1 hold shown rows, so shown_ becomes 0, 1. Walking by
// new position keeps the result ascending.
void FoundFilesModel::MoveShownRows(const std::vector<std::uint32_t>& previousIndexes) {
  // The shown set is the same after a sort; only its list positions changed,
  // and the model rows follow the new list order.
  std::vector<std::uint32_t> moved;
  moved.reserve(shown_.size());
  for (std::size_t position = 0; position < previousIndexes.size(); ++position)
    if (std::binary_search(shown_.begin(), shown_.end(), previousIndexes[position]))
      moved.push_back(static_cast<std::uint32_t>(position));
  shown_ = std::move(moved);
}

// The marks are looked up by a row's raw full path. An empty map takes away the row colours and
// tips.
void FoundFilesModel::SetRunMarks(std::unordered_map<std::string, RunMark> marks) {
  runMarks_ = std::move(marks);
  EmitAllRowsChanged({Qt::BackgroundRole, Qt::ToolTipRole});
}

RunMark FoundFilesModel::RowMark(const FoundFileRow& row) const {
  // Spares building the full path for each cell when there are no marks. A path missing from the
  // map counts as unchanged.
  if (runMarks_.empty()) return RunMark::Same;
  const auto found = runMarks_.find(RowRawFullPath(row));
  return found == runMarks_.end() ? RunMark::Same : found->second;
}

void FoundFilesModel::ReportCounts() {
  emit ShownCountChanged(rowCount(), static_cast<int>(list_.Count()));
}

int FoundFilesModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount(list_.Format());
}

QVariant FoundFilesModel::data(const QModelIndex& index, int role) const {
  // This check is what lets ListIndex and the list be used below without further tests.
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  const FoundFileRow& row = list_.Row(ListIndex(index.row()));
  const RowFormat& format = list_.Format();
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // Size and date texts come from the cache; the other columns are made afresh on each
      // request.
      if (column == SizeColumn(format.ExtensionColumnShown)) return texts_->SizeText(row);
      if (column == DateColumn(format.ExtensionColumnShown)) return texts_->DateText(row);
      return ColumnText(row, format, column);
    case Qt::TextAlignmentRole:
      return ColumnAlignment(column, format.ExtensionColumnShown);
    case Qt::BackgroundRole:
      // A run mark's colour wins over the bands, but a disabled list shows its plain window colour
      // throughout.
      if (enabled_ && !runMarks_.empty()) {
        const RunMark mark = RowMark(row);
        if (mark == RunMark::New) return QBrush(kNewRowColor);
        if (mark == RunMark::Changed) return QBrush(kChangedRowColor);
      }
      return QBrush(RowBackground(index.row()));
    case Qt::ToolTipRole:
      if (runMarks_.empty()) return {};
      switch (RowMark(row)) {
        case RunMark::New:
          return Translate(QStringLiteral("New since the last run"));
        case RunMark::Changed:
          return Translate(QStringLiteral("Size or last change differ from the last run"));
        case RunMark::Same:
          return {};
      }
      return {};
    case Qt::DecorationRole:
      if (!icons_ || column != 0) return {};
      return RowIcon(row);
    default:
      return {};
  }
}

QVariant FoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const bool extensionShown = list_.Format().ExtensionColumnShown;
  if (role == Qt::DisplayRole) {
    // Columns without a translated caption, including all of them before SetColumnCaptions is
    // called, fall back to the English ones.
    if (section < captions_.size()) return captions_[section];
    const QStringList english = ColumnCaptions(extensionShown);
    return section < english.size() ? english[section] : QString();
  }
  if (role == Qt::TextAlignmentRole) return ColumnAlignment(section, extensionShown);
  return {};
}

Qt::ItemFlags FoundFilesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

// A lookup, once set, decides alone, even when it returns an empty icon. Without one the two style
// icons are fetched on first use and kept; with no widget application they stay empty and are
// tried again next time.
QIcon FoundFilesModel::RowIcon(const FoundFileRow& row) const {
  if (iconLookup_) return iconLookup_(row);
  // Placeholders until the file-type icons are known; the style's icons need
  // a widget application, which the model does not insist on.
  if (folderIcon_.isNull() && qobject_cast<QApplication*>(QCoreApplication::instance())) {
    folderIcon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    fileIcon_ = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  }
  return IsFolderRow(row) ? folderIcon_ : fileIcon_;
}

void FoundFilesModel::EmitAllRowsChanged(const QList<int>& roles) {
  // An empty model has no first and last cell to name in the signal.
  if (rowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
}

}  // namespace trawlix
