// The Search page's panels and their stacking.
#include "gui/mainform/SearchPageWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/MRUComboBoxWidget.h"

namespace trawlix {
namespace {

// The labels share one width so that the four boxes line up.
constexpr int kLabelWidth = 96;
constexpr int kBoxRows = 16;

// The caption's ampersand works through the buddy: "&File name" lets Alt+F move the focus to the
// file name box. The buddy is passed in, so the constructor has to make each box before its label.
QLabel* MakeLabel(const char* name, const QString& caption, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedWidth(kLabelWidth);
  label->setBuddy(buddy);
  return label;
}

TMRUComboBox* MakeBox(const char* name, QWidget* parent) {
  auto* box = new TMRUComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setMaxVisibleItems(kBoxRows);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  box->setMinimumContentsLength(20);
  // With this policy the width hint comes from the 20 characters set above and not from the
  // longest entry, so a long remembered path cannot force the window wider.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

}  // namespace

QWidget* SearchPageWidget::MakePanel(const char* name, int height) {
  auto* panel = new QWidget(this);
  panel->setObjectName(QLatin1String(name));
  // A plain child widget does not paint its own background, so without this the colour from
  // SetPanelColor would not show.
  panel->setAutoFillBackground(true);
  panel->setFixedHeight(height);
  return panel;
}

SearchPageWidget::SearchPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TS_Search"));

  // The panels keep the heights they were designed with.
  filePanel_ = MakePanel("P_File", 38);
  excludePanel_ = MakePanel("P_Exclude", 38);
  findContentPanel_ = MakePanel("P_FindContent", 38);
  pathPanel_ = MakePanel("P_Path", 63);
  listPanel_ = new QWidget(this);
  listPanel_->setObjectName(QStringLiteral("P_List"));
  listPanel_->setAutoFillBackground(true);

  fileNameBox_ = MakeBox("MRU_CB1", filePanel_);
  fileNameLabel_ = MakeLabel("L_FindFile", tr("&File name"), fileNameBox_, filePanel_);
  smartBox_ = new QCheckBox(tr("Smart Search"), filePanel_);
  smartBox_->setObjectName(QStringLiteral("CB_Smart"));
  nameRegexBox_ = new QCheckBox(tr("Re&gular Expression"), filePanel_);
  nameRegexBox_->setObjectName(QStringLiteral("CB_NameRegex"));
  auto* fileRow = new QHBoxLayout(filePanel_);
  fileRow->setContentsMargins(10, 4, 10, 4);
  fileRow->addWidget(fileNameLabel_);
  // The box alone has a stretch factor, so it takes all the width that the label, the check boxes
  // and the gap leave.
  fileRow->addWidget(fileNameBox_, 1);
  fileRow->addSpacing(8);
  fileRow->addWidget(smartBox_);
  fileRow->addWidget(nameRegexBox_);

  excludeBox_ = MakeBox("MRU_CB2", excludePanel_);
  excludeLabel_ = MakeLabel("L_Exclude", tr("Exclude"), excludeBox_, excludePanel_);
  auto* excludeRow = new QHBoxLayout(excludePanel_);
  excludeRow->setContentsMargins(10, 4, 10, 4);
  excludeRow->addWidget(excludeLabel_);
  excludeRow->addWidget(excludeBox_, 1);

  findContentBox_ = MakeBox("MRU_CB3", findContentPanel_);
  findContentLabel_ =
      MakeLabel("L_FindContent", tr("Find Content"), findContentBox_, findContentPanel_);
  auto* contentRow = new QHBoxLayout(findContentPanel_);
  contentRow->setContentsMargins(10, 4, 10, 4);
  contentRow->addWidget(findContentLabel_);
  contentRow->addWidget(findContentBox_, 1);

  locationBox_ = MakeBox("MRU_CB4", pathPanel_);
  pathLabel_ = MakeLabel("L_Path", tr("&Path(s)"), locationBox_, pathPanel_);
  predefinedButton_ = new QPushButton(tr("Predefined..."), pathPanel_);
  predefinedButton_->setObjectName(QStringLiteral("B_Predefined"));
  browseButton_ = new QPushButton(tr("&Browse..."), pathPanel_);
  browseButton_->setObjectName(QStringLiteral("B_Browse"));
  auto* pathRow = new QHBoxLayout(pathPanel_);
  pathRow->setContentsMargins(10, 4, 10, 4);
  pathRow->addWidget(pathLabel_);
  pathRow->addWidget(locationBox_, 1);
  pathRow->addSpacing(8);
  pathRow->addWidget(predefinedButton_);
  pathRow->addWidget(browseButton_);

  listLayout_ = new QVBoxLayout(listPanel_);
  listLayout_->setContentsMargins(6, 0, 6, 6);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 4, 0, 0);
  stack->setSpacing(0);
  stack->addWidget(filePanel_);
  stack->addWidget(excludePanel_);
  stack->addWidget(findContentPanel_);
  stack->addWidget(pathPanel_);
  // The gap is an item of the stack itself, so it stays when the path panel above it is hidden.
  stack->addSpacing(8);
  stack->addWidget(listPanel_, 1);
}

// The file panel has no switch here and stays as it is. With all panels on, the list panel starts
// at 4 + 38 + 38 + 38 + 63 + 8 = 189 pixels from the top; with these three off it starts at 4 + 38
// + 8 = 50.
void SearchPageWidget::RelayoutSearchPanels(bool excludeShown, bool findContentShown,
                                            bool pathShown) {
  excludePanel_->setVisible(excludeShown);
  findContentPanel_->setVisible(findContentShown);
  pathPanel_->setVisible(pathShown);
}

void SearchPageWidget::HoldList(QWidget* list) {
  // The parent tells whether the list is already here, so repeated calls do not add it to the
  // layout twice.
  if (list->parentWidget() != listPanel_) {
    list->setParent(listPanel_);
    listLayout_->addWidget(list);
  }
  // setParent hides a widget, so the list has to be shown again after a move.
  list->show();
}

// Takes the list out of the layout only; it stays a child of the panel until the caller gives it
// another parent. That has to happen before the next HoldList, which goes by the parent.
void SearchPageWidget::ReleaseList(QWidget* list) {
  if (list->parentWidget() == listPanel_) listLayout_->removeWidget(list);
}

void SearchPageWidget::SetPanelColor(const QColor& color) {
  for (QWidget* panel : {filePanel_, excludePanel_, findContentPanel_, pathPanel_, listPanel_}) {
    // Changes one role in a copy of the panel's own palette, so its other colours are kept.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
  }
}

}  // namespace trawlix
