// A tree widget without branches serves as the report-style list: it has
// per-row check boxes and column widths of its own.
#include "gui/shell/PluginsPageWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/text/Translate.h"

namespace trawlix {

namespace {

// This hidden column carries a row's file name, so Row() can rebuild a whole PluginRow from the
// tree alone. The number must match the place of FileName in the string list built by SetRows.
constexpr int kFileNameColumn = 3;

}  // namespace

PluginsPageWidget::PluginsPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TS_Plugins"));
  auto* layout = new QHBoxLayout(this);

  auto* listPanel = new QWidget(this);
  listPanel->setObjectName(QStringLiteral("P_PluginList"));
  auto* listLayout = new QVBoxLayout(listPanel);
  listLayout->setContentsMargins(0, 0, 0, 0);
  list_ = new QTreeWidget(listPanel);
  list_->setObjectName(QStringLiteral("LV_Plugins"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  list_->setHeaderLabels({QStringLiteral("Plugin"), QStringLiteral("Author"),
                          QStringLiteral("Description"), QStringLiteral("File name")});
  list_->setColumnHidden(kFileNameColumn, true);
  // LV_PluginsResize makes the columns 100 pixels wider than the view, which would otherwise keep
  // a scroll bar on screen.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With stretching on, the header would size the description column itself and override the width
  // set by LV_PluginsResize.
  list_->header()->setStretchLastSection(false);
  // The filter sits on the viewport, not on the list, because the column widths are computed from
  // the viewport's width.
  list_->viewport()->installEventFilter(this);
  listLayout->addWidget(list_);
  layout->addWidget(listPanel, 3);

  auto* details = new QWidget(this);
  details->setObjectName(QStringLiteral("P_PluginDetails"));
  auto* detailsLayout = new QVBoxLayout(details);
  name_ = new QLabel(details);
  name_->setObjectName(QStringLiteral("L_PluginName"));
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  about_ = new QLabel(QStringLiteral("(no description)"), details);
  about_->setObjectName(QStringLiteral("L_PluginAboutTxt"));
  about_->setWordWrap(true);
  // Plain text keeps any markup in a plug-in's description from being interpreted; it is shown as
  // written.
  about_->setTextFormat(Qt::PlainText);
  auto* optionsCaption = new QLabel(QStringLiteral("Plugin Options:"), details);
  optionsCaption->setObjectName(QStringLiteral("L_PluginOptions"));
  options_ = new QLabel(details);
  options_->setObjectName(QStringLiteral("L_None"));
  options_->setVisible(false);
  detailsLayout->addWidget(name_);
  detailsLayout->addWidget(about_);
  detailsLayout->addSpacing(8);
  detailsLayout->addWidget(optionsCaption);
  detailsLayout->addWidget(options_);
  detailsLayout->addStretch(1);
  layout->addWidget(details, 1);

  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { LV_PluginsSelectItem(); });
  // Only the check state of column 0 is a toggle; texts never change here.
  connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column != 0) return;
    emit Toggled(list_->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
  });
}

// Blocking the list's signals keeps setCheckState from coming out as Toggled, as if the user had
// clicked. It also silences itemSelectionChanged, so the details panel has to be filled by the
// explicit call at the end.
void PluginsPageWidget::SetRows(const QList<PluginRow>& rows) {
  const QSignalBlocker blocker(list_);
  list_->clear();
  for (const PluginRow& row : rows) {
    auto* item = new QTreeWidgetItem(
        list_, QStringList{row.Caption, row.Author, row.Description, row.FileName});
    // Checkable but not editable: the user can change the check box and nothing else in the row.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, row.Checked ? Qt::Checked : Qt::Unchecked);
  }
  LV_PluginsResize();
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  LV_PluginsSelectItem();
}

int PluginsPageWidget::RowCount() const {
  return list_->topLevelItemCount();
}

// Reads the item as it stands now, so Checked reflects the user's clicks since SetRows. An index
// out of range gives a default row with empty texts, unchecked.
PluginRow PluginsPageWidget::Row(int index) const {
  const QTreeWidgetItem* item = list_->topLevelItem(index);
  if (!item) return {};
  return {item->text(0), item->text(1), item->text(2), item->text(kFileNameColumn),
          item->checkState(0) == Qt::Checked};
}

int PluginsPageWidget::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void PluginsPageWidget::LV_PluginsSelectItem() {
  const int row = SelectedRow();
  // Without a selection the panel keeps the texts it last showed.
  if (row < 0) return;
  const PluginRow selected = Row(row);
  name_->setText(selected.Caption);
  about_->setText(selected.Description);
  options_->setText(Translate(QStringLiteral("(none)")));
  options_->setVisible(true);
}

bool PluginsPageWidget::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends the resize event after the geometry has changed, so width() already returns the new
  // value. The event is passed on, not consumed.
  if (watched == list_->viewport() && event->type() == QEvent::Resize) LV_PluginsResize();
  return QWidget::eventFilter(watched, event);
}

// The division comes first, so widths move in steps of 100 pixels: a view of 450 gives 4 * 35 =
// 140 and 4 * 15 = 60, and the description gets 450 - 140 - 60 + 100 = 350. Below 100 pixels the
// first two come out as 0.
void PluginsPageWidget::LV_PluginsResize() {
  const int width = list_->viewport()->width();
  const int name = width / 100 * 35;
  const int author = width / 100 * 15;
  list_->setColumnWidth(0, name);
  list_->setColumnWidth(1, author);
  // Wider than the view on purpose: long descriptions run on past the edge.
  list_->setColumnWidth(2, width - name - author + 100);
}

}  // namespace trawlix
