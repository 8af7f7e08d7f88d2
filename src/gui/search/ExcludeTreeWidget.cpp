// The excluded-paths tree: shows ExclusionTreeState, applies its click rules
// and writes the custom paths to the store at once.
#include "gui/search/ExcludeTreeWidget.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/search/LocationText.h"
#include "core/text/Translate.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/PredefinedFolderCaptions.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

// What an item stands for: a predefined folder (0 to 11), the "Custom Paths"
// group, or a custom path (kCustomPathKind + its index in tree order).
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kHtmlRole = Qt::UserRole + 2;  // the item text with its markers
// The kinds share one number range and are tested in the order predefined folder, group, custom
// path. The predefined count must therefore stay below 100, and whatever is neither of the first
// two is taken for a path.
constexpr int kCustomGroupKind = 100;
constexpr int kCustomPathKind = 1000;

QFont BoldFont(const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  return bold;
}

}  // namespace

// Builds the controls, then fills the tree with no store set, so it starts without custom paths
// and switched off. The two calls at the end use the label, the tree and the button, so they have
// to stay after their creation.
ExcludeTreeWidget::ExcludeTreeWidget(QWidget* parent) : QWidget(parent) {
  for (std::size_t i = 0; i < captions_.size(); ++i)
    captions_[i] = QString::fromLatin1(kPredefinedFolderCaptions[i]);
  setObjectName(QStringLiteral("P_Exclusion"));
  label_ = new QLabel(QStringLiteral("Paths exclusion list (SpeedUp)"), this);
  label_->setObjectName(QStringLiteral("L_Exclusion"));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("HTW_Exclude"));
  tree_->setColumnCount(2);
  tree_->setHeaderHidden(true);
  // A header gives spare width to its last section by default. That is turned off so that the
  // captions take it and the second column stays as narrow as its delete buttons.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  add_ = new QPushButton(QStringLiteral("Add custom path..."), this);
  add_->setObjectName(QStringLiteral("B_AddPath"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  layout->addWidget(tree_, 1);
  layout->addWidget(add_, 0, Qt::AlignLeft);

  connect(tree_, &QTreeWidget::itemChanged, this, &ExcludeTreeWidget::ItemChanged);
  // Remembers which groups are open, because each rebuild makes new items. Top-level items 0 to 3
  // are the folder groups and 4 is Custom Paths; a child item gives -1 and is ignored. Changes
  // made by code while updating_ is set are not recorded.
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
    const int index = tree_->indexOfTopLevelItem(item);
    if (!updating_ && index >= 0 && index < 5)
      groupExpanded_[static_cast<std::size_t>(index)] = true;
  });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
    const int index = tree_->indexOfTopLevelItem(item);
    if (!updating_ && index >= 0 && index < 5)
      groupExpanded_[static_cast<std::size_t>(index)] = false;
  });
  connect(add_, &QPushButton::clicked, this, &ExcludeTreeWidget::AddCustomPath);

  BuildExclusionTree();
  SetExclusionsOn(false);
}

ExcludeTreeWidget::~ExcludeTreeWidget() = default;

// Only chooses the store and reads nothing: LoadCustomPaths has to follow before the tree shows
// its paths.
void ExcludeTreeWidget::SetStore(bool portableMode, const QString& portableFolder,
                                 const std::string& hivePath) {
  store_ = portableMode ? CustomPathStore::InPortableFolder(portableFolder)
                        : CustomPathStore::InRegistry(hivePath);
}

// Replaces the paths in memory with the stored ones, so a change not yet saved is lost. With no
// store the list becomes empty.
void ExcludeTreeWidget::LoadCustomPaths() {
  state_.CustomPaths = store_ ? store_->Load() : std::vector<CustomPath>{};
  anyCustomEnabled_ = store_ && store_->AnyEnabled();
  BuildExclusionTree();
}

// Shows the marks without emitting MarksChanged, since the boxes change under updating_. Settings
// can therefore be loaded here without being reported back as a user's change.
void ExcludeTreeWidget::SetMarks(const ExclusionMarks& marks) {
  state_.Marks = marks;
  ShowExclusionMarks();
}

void ExcludeTreeWidget::SetExclusionsOn(bool on) {
  exclusionsOn_ = on;
  label_->setEnabled(on);
  tree_->setEnabled(on);
  add_->setEnabled(on);
  // Off, the tree takes the face colour so that it reads as out of use.
  QPalette palette = QApplication::palette(tree_);
  if (!on) {
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Text, QColor(Qt::gray));
  }
  tree_->setPalette(palette);
}

// Depends on the enabled state as last read from the store, not on the ticks in memory, so it is
// current only after a load or after SaveAndReadBack.
bool ExcludeTreeWidget::ShowsIndicator() const {
  return ShowsExclusionIndicator(exclusionsOn_, state_.Marks, anyCustomEnabled_);
}

void ExcludeTreeWidget::SetFolderCaptions(
    const std::array<QString, kPredefinedFolderCount>& captions) {
  captions_ = captions;
  BuildExclusionTree();
}

// Relies on exactly four folder groups being added before this one. The pointer is valid only
// until the next rebuild.
QTreeWidgetItem* ExcludeTreeWidget::CustomPathsNode() const {
  return tree_->topLevelItem(4);
}

// Rebuilds every item from captions_, state_ and groupExpanded_. Item pointers and delete buttons
// from before are destroyed by the clear, so callers must fetch them anew. The boxes are made
// unticked, and ShowExclusionMarks sets them at the end.
void ExcludeTreeWidget::BuildExclusionTree() {
  updating_ = true;
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  const auto addItem = [&](QTreeWidgetItem* parent, int kind, const QString& text) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setData(0, kKindRole, kind);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Setting a state is what makes the box appear at all: the checkable flag alone shows none.
    item->setCheckState(0, Qt::Unchecked);
    return item;
  };
  const auto addDeleteSymbol = [&](QTreeWidgetItem* item, const QString& href) {
    auto* button = new QToolButton(tree_);
    button->setObjectName(QStringLiteral("B_DeleteCustomPath"));
    // The href names the target as AnchorClicked expects it: the group's own word, or a path's
    // number counted from 1.
    button->setProperty("href", href);
    button->setAutoRaise(true);
    button->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    // Queued: the delete rebuilds the tree, which destroys this very button.
    connect(
        button, &QToolButton::clicked, this, [this, href] { AnchorClicked(href); },
        Qt::QueuedConnection);
    // The tree takes ownership of the button and deletes it together with its item.
    tree_->setItemWidget(item, 1, button);
  };

  // Children attach to the group seen last, so in PredefinedFolder each group has to come before
  // its children. groupIndex counts groups only and so picks the matching flag in groupExpanded_.
  QTreeWidgetItem* group = nullptr;
  int groupIndex = 0;
  for (int i = 0; i < kPredefinedFolderCount; ++i) {
    const auto folder = static_cast<PF>(i);
    const QString& caption = captions_[static_cast<std::size_t>(i)];
    if (IsGroupFolder(folder)) {
      group = addItem(nullptr, i, caption);
      group->setFont(0, BoldFont(tree_->font()));
      group->setData(0, kHtmlRole, QStringLiteral("<b>") + caption + QStringLiteral("</b>"));
      group->setExpanded(groupExpanded_[static_cast<std::size_t>(groupIndex++)]);
    } else {
      addItem(group, i, caption)->setData(0, kHtmlRole, caption);
    }
  }
  const QString customCaption = Translate(QStringLiteral("Custom Paths"));
  QTreeWidgetItem* custom = addItem(nullptr, kCustomGroupKind, customCaption);
  custom->setFont(0, BoldFont(tree_->font()));
  custom->setData(0, kHtmlRole, CustomPathsGroupText(customCaption));
  addDeleteSymbol(custom, QString::fromLatin1(kCustomPathsGroupHref));
  for (std::size_t i = 0; i < state_.CustomPaths.size(); ++i) {
    const CustomPath& path = state_.CustomPaths[i];
    const int number = static_cast<int>(i) + 1;
    // The kind counts from 0 and the number from 1. The third path gets kind 1002 and href "3",
    // which AnchorClicked turns back into index 2.
    QTreeWidgetItem* item = addItem(custom, kCustomPathKind + static_cast<int>(i), path.Path);
    item->setData(0, kHtmlRole, CustomPathItemText(number, path));
    item->setToolTip(0, path.Path);
    addDeleteSymbol(item, QString::number(number));
  }
  custom->setExpanded(groupExpanded_[4]);
  tree_->setUpdatesEnabled(true);
  // Cleared before the marks are shown; ShowExclusionMarks sets the flag again for its own
  // changes.
  updating_ = false;
  ShowExclusionMarks();
}

// Brings each box in line with state_, which is the truth; the boxes are only its picture. Setting
// a box fires itemChanged, so updating_ has to be set here, or ItemChanged would take these
// changes for clicks and call back into this method. The earlier value is put back at the end, so
// a caller that had set the flag keeps it.
void ExcludeTreeWidget::ShowExclusionMarks() {
  const bool wasUpdating = updating_;
  updating_ = true;
  const auto show = [](QTreeWidgetItem* item, bool checked) {
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  };
  for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const int kind = item->data(0, kKindRole).toInt();
    if (kind < kPredefinedFolderCount) {
      show(item, FolderMark(state_.Marks, static_cast<PF>(kind)));
    } else if (kind == kCustomGroupKind) {
      show(item, state_.Marks.cbCusto);
    } else {
      // An index beyond the list is skipped, which covers a tree that no longer matches the paths
      // in state_.
      const auto index = static_cast<std::size_t>(kind - kCustomPathKind);
      if (index < state_.CustomPaths.size()) {
        show(item, state_.CustomPaths[index].Enabled);
        item->setData(0, kHtmlRole,
                      CustomPathItemText(static_cast<int>(index) + 1, state_.CustomPaths[index]));
      }
    }
  }
  updating_ = wasUpdating;
}

// The path of a user's click: the click rules change state_, then the whole tree is shown again,
// as one click may affect other boxes. itemChanged also fires for data set by code, hence the
// guard on updating_.
void ExcludeTreeWidget::ItemChanged(QTreeWidgetItem* item, int column) {
  if (updating_ || column != 0) return;
  const int kind = item->data(0, kKindRole).toInt();
  const bool checked = item->checkState(0) == Qt::Checked;
  bool pathsChanged = false;
  if (kind < kPredefinedFolderCount)
    CheckFolder(state_, static_cast<PF>(kind), checked);
  else if (kind == kCustomGroupKind)
    pathsChanged = CheckCustomPathsGroup(state_, checked);
  else
    pathsChanged =
        CheckCustomPath(state_, static_cast<std::size_t>(kind - kCustomPathKind), checked);
  ShowExclusionMarks();
  // Saved before the signal, so that a listener asking ShowsIndicator already gets the new answer.
  // A change of marks alone does not touch the store.
  if (pathsChanged) SaveAndReadBack();
  emit MarksChanged();
}

// The enabled state is asked back from the store instead of being worked out from the ticks, so it
// tells what was really kept.
void ExcludeTreeWidget::SaveAndReadBack() {
  if (!store_) return;
  store_->Save(state_.CustomPaths);
  anyCustomEnabled_ = store_->AnyEnabled();
}

// The new path goes through the store: it is appended, saved, and then the list is read back.
// SetStore must have run before, as without a store that reading would empty the list again.
void ExcludeTreeWidget::AddCustomPath() {
  QString folder;
  // The start folder is empty, so the dialog opens in its default place, and creating folders is
  // not offered.
  if (!BrowseForFolder(this, Translate(QStringLiteral("Select Path to exclude from search:")),
                       false, folder))
    return;
  // "<!-" or a line break would cut the stored value into another, shorter
  // path, which would then keep far more than this folder out of searches.
  if (!CanStoreCustomPath(folder)) {
    ErrorMessage(this, Translate(QStringLiteral("Please Note:")),
                 Translate(QStringLiteral("This folder name cannot be kept in the list:")) +
                     QStringLiteral("\r\r") + folder + BodyEnding(),
                 100, Translate(QStringLiteral("OK")));
    return;
  }
  state_.CustomPaths.push_back(CustomPath{folder, false});
  if (store_) store_->Save(state_.CustomPaths);
  ShowChangedCustomPaths();
}

// Reloading first makes the tree show what the store holds. The Custom Paths item may be fetched
// only after that, because the rebuild replaces it.
void ExcludeTreeWidget::ShowChangedCustomPaths() {
  LoadCustomPaths();
  // The expand handler is muted here, so the flag for group 4 is set by hand; without it the next
  // rebuild could close the group.
  updating_ = true;
  CustomPathsNode()->setExpanded(true);
  groupExpanded_[4] = true;
  updating_ = false;
  tree_->setCurrentItem(CustomPathsNode());
  emit MarksChanged();
}

// Returns true at once when the warning is off. A ticked "Do not show next time" counts with
// either answer. A false result may also mean that this widget is gone, so callers must return
// without touching a member.
bool ExcludeTreeWidget::ConfirmDelete(const QString& content) {
  if (!warnIfDelete_) return true;
  // The question waits in its own loop, in which the window may be torn down.
  const QPointer<ExcludeTreeWidget> self(this);
  const TaskMessageResult answer =
      WarningMessage(this, Translate(QStringLiteral("Please confirm:")), content, 101,
                     Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")),
                     Translate(QStringLiteral("Do not show next time")));
  if (!self) return false;
  if (answer.VerificationChecked) {
    warnIfDelete_ = false;
    emit WarnIfDeleteCustomChanged(false);
  }
  // A message box that could not be shown counts as a refusal.
  return answer.Accepted && !answer.Failed;
}

void ExcludeTreeWidget::AnchorClicked(const QString& href) {
  if (href == QLatin1String(kCustomPathsGroupHref)) {
    // With nothing to delete, no question is asked and no signal is sent.
    if (state_.CustomPaths.empty()) return;
    if (!ConfirmDelete(Translate(QStringLiteral("Do you really want to delete ALL custom path?")) +
                       BodyEnding()))
      return;
    state_.CustomPaths.clear();
    state_.Marks.cbCusto = false;
    if (store_) store_->Erase();
  } else {
    bool isNumber = false;
    const int number = href.toInt(&isNumber);
    // Accepts 1 up to the number of paths. Text that is no number, 0, or a number past the end is
    // ignored without a message.
    if (!isNumber || number < 1 || static_cast<std::size_t>(number) > state_.CustomPaths.size())
      return;
    const auto index = static_cast<std::size_t>(number - 1);
    // The message box shows the body as typed (only links are markup), so
    // the path follows after an empty line rather than in bold.
    const QString content =
        Translate(QStringLiteral("Do you really want to delete this custom path?")) +
        QStringLiteral("\r\r") + state_.CustomPaths[index].Path + BodyEnding();
    if (!ConfirmDelete(content)) return;
    state_.CustomPaths.erase(state_.CustomPaths.begin() + static_cast<std::ptrdiff_t>(index));
    // The group's tick goes with its last path, just as when all are deleted at once.
    if (state_.CustomPaths.empty()) state_.Marks.cbCusto = false;
    if (store_) store_->Save(state_.CustomPaths);  // an empty list removes the store
  }
  ShowChangedCustomPaths();
}

}  // namespace trawlix
