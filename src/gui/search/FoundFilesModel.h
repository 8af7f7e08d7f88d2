// The Qt model over the found-files list: texts formatted on demand, the
// band and disabled colouring, and header clicks that sort through the list.
// The rows themselves and their order live in FoundFileList.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/search/FoundFileList.h"
#include "core/search/ListFilter.h"
#include "core/search/RunRecord.h"

namespace trawlix {

class FoundFilesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit FoundFilesModel(QObject* parent = nullptr);
  ~FoundFilesModel() override;

  FoundFileList& List() { return list_; }
  const FoundFileList& List() const { return list_; }

  // A new search: no rows, no sort column, texts in `format`; one reset.
  void Clear(const RowFormat& format);
  // A batch taken from a MatchRowQueue, appended in its order with one
  // beginInsertRows.
  void AppendRows(std::vector<FoundFileRow>&& rows);
  // One row (the non-threaded path); prefer batches for many rows.
  void Append(const std::string& folder, const TSearchRec& entry);
  // Drops the rows at `indexes` (any order, duplicates and indexes past the
  // end ignored); the other rows keep their order and their selection.
  void RemoveRows(const std::vector<std::size_t>& indexes);
  // After a rename on disk: row `index` takes the new raw name, its texts follow.
  void RenameRow(std::size_t index, const std::string& newRawName);

  // A header click: refused (false, nothing changes) while a search runs;
  // otherwise sorts like FoundFileList::ClickColumn and emits layoutChanged
  // so that selections and the current row follow their rows.
  bool ClickColumn(int column, bool searchRunning);
  bool ClickColumn(int column, bool searchRunning, const TFormatSettings& readFormats);

  void SetBands(bool on);             // odd rows light gray 0xF0F0F0, others white
  void SetListEnabled(bool enabled);  // disabled: every row in the window colour
  void SetWindowColor(QColor color);
  void SetIconsShown(bool shown);  // a folder/file icon in column 0 only when shown
  void SetColumnCaptions(const QStringList& translatedCaptions);
  // The icon of a row in column 0 while icons are shown (the file-type icons);
  // without one, a plain folder or file icon.
  using IconLookup = std::function<QIcon(const FoundFileRow&)>;
  void SetIconLookup(IconLookup lookup);

  bool IsListEnabled() const { return enabled_; }

  // The filter typed over the list: only the rows it keeps are the model's
  // rows, in list order. Rows that arrive later, sorting and removals keep
  // to it; an empty text shows every row again. Model rows and list indexes
  // differ while a filter is set: ListIndex and ModelRow translate.
  void SetFilter(const QString& text);
  const QString& FilterText() const { return filterText_; }
  const ListFilter& Filter() const { return filter_; }
  bool IsFiltered() const { return filtered_; }
  // The list index of model row `row`.
  std::size_t ListIndex(int row) const;
  // The model row of list index `index`, or -1 when it is not shown.
  int ModelRow(std::size_t index) const;
  // The list indexes of the shown rows, in list order.
  std::vector<std::size_t> ShownListIndexes() const;

  // "Compare with last run": the rows new or changed since the last run of
  // the rules file, by raw full path, coloured and explained in a tooltip.
  // A new search clears them.
  void SetRunMarks(std::unordered_map<std::string, RunMark> marks);
  RunMark RowMark(const FoundFileRow& row) const;

  // The background colour of row `row` under the current settings.
  QColor RowBackground(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The number of shown rows or of all rows changed (rows came, went, or
  // the filter changed).
  void ShownCountChanged(int shown, int total);

 private:
  void EmitAllRowsChanged(const QList<int>& roles);
  void RemoveFilteredRows(const std::vector<std::size_t>& doomed);
  // After a sort: the shown rows at their new list positions, given each
  // position's list index before the sort.
  void MoveShownRows(const std::vector<std::uint32_t>& previousIndexes);
  void ReportCounts();
  QIcon RowIcon(const FoundFileRow& row) const;

  FoundFileList list_;
  QString filterText_;
  ListFilter filter_;
  bool filtered_ = false;
  std::vector<std::uint32_t> shown_;  // list indexes of the model's rows while filtered
  std::unordered_map<std::string, RunMark> runMarks_;
  // Texts are formatted on demand; the cache shares date and size texts
  // among rows and is rebuilt with the format.
  mutable std::unique_ptr<RowTextCache> texts_;
  QStringList captions_;
  QColor windowColor_;
  IconLookup iconLookup_;
  mutable QIcon folderIcon_;
  mutable QIcon fileIcon_;
  bool bands_ = false;
  bool enabled_ = true;
  bool icons_ = false;
};

}  // namespace trawlix
