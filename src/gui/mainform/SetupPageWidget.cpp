// The Setup page's three columns and the rules among their options.
#include "gui/mainform/SetupPageWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trawlix {
namespace {

// Hands back two things: the group box, for the page's row of columns, and through `layout` the
// column inside it. The layout is already installed on the group, which AddCheck relies on to find
// the parent of a new box.
QGroupBox* MakeColumn(const char* name, const QString& title, QWidget* parent,
                      QVBoxLayout** layout) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QLatin1String(name));
  *layout = new QVBoxLayout(group);
  (*layout)->setSpacing(6);
  return group;
}

QLabel* MakeHeading(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Boxes appear in the column in the order of the calls. The parent is the widget the layout is
// installed on, here the column's group box.
QCheckBox* SetupPageWidget::AddCheck(QVBoxLayout* column, const char* name,
                                     const QString& caption) {
  auto* box = new QCheckBox(caption, column->parentWidget());
  box->setObjectName(QLatin1String(name));
  column->addWidget(box);
  return box;
}

SetupPageWidget::SetupPageWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TS_Setup"));
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(12, 12, 12, 12);
  columns->setSpacing(12);

  QVBoxLayout* basic = nullptr;
  // MakeColumn fills `basic`, so this call has to come before the first AddCheck on it. The three
  // columns share the same stretch factor, 1, and so divide the spare width evenly.
  columns->addWidget(MakeColumn("GB_SetupBasic", tr("Basic"), this, &basic), 1);
  autoStart_ = AddCheck(basic, "CB_AutoStart", tr("Start with the desktop session"));
  minimized_ = AddCheck(basic, "CB_Minimized", tr("Start Minimized"));
  closeToTray_ = AddCheck(basic, "CB_CloseToTray", tr("Close to Tray Bar"));
  shell_ = AddCheck(basic, "CB_Shell", tr("Contextual Menu Integration"));
  tips_ = AddCheck(basic, "CB_Tips", tr("Show Hints (tooltips)"));
  remPath_ = AddCheck(basic, "CB_RemPath", tr("Remember Names and Paths"));
  remCheck_ = AddCheck(basic, "CB_RemCheck", tr("Remember Checkboxes"));
  createLog_ = AddCheck(basic, "CB_CreateLOG", tr("Create Debug LOG file on Desktop"));
  polygamy_ = AddCheck(basic, "CB_Polygamy", tr("Enable multiple instances (Polygamy)"));
  basic->addSpacing(8);
  // The page is the heading's parent for a moment only; adding it to the column's layout moves it
  // into the group box.
  basic->addWidget(MakeHeading("L_StatusBar", tr("Show in Status bar during search:"), this));
  progress_ = AddCheck(basic, "CB_Progress", tr("Activity Bar"));
  spath_ = AddCheck(basic, "CB_SPath", tr("Current Searching Path (recommend)"));
  none_ = AddCheck(basic, "CB_None", tr("None (fastest)"));
  // Takes up the spare height, so the options stay together at the top.
  basic->addStretch(1);

  QVBoxLayout* advanced = nullptr;
  columns->addWidget(MakeColumn("GB_SetupAdvanced", tr("Advanced"), this, &advanced), 1);
  auto* threadRow = new QHBoxLayout;
  threaded_ = new QCheckBox(tr("Use &Thread. Priority:"), this);
  threaded_->setObjectName(QStringLiteral("CB_Threaded"));
  priority_ = new QComboBox(this);
  priority_->setObjectName(QStringLiteral("CB_Pri"));
  // The settings keep this box's index and not its text, so the order is part of the stored
  // format: an entry put in between or moved would change what a saved number selects.
  priority_->addItems({QStringLiteral("Idle"), QStringLiteral("Lowest"), QStringLiteral("Lower"),
                       QStringLiteral("Normal"), QStringLiteral("Higher"),
                       QStringLiteral("Highest"), QStringLiteral("TimeCritical")});
  // Counted from 0, index 3 is "Normal".
  priority_->setCurrentIndex(3);
  threadRow->addWidget(threaded_);
  threadRow->addWidget(priority_);
  threadRow->addStretch(1);
  advanced->addLayout(threadRow);
  checkUpdates_ = AddCheck(advanced, "CB_Check", tr("Check for program updates at Startup"));
  moveToTrash_ = AddCheck(advanced, "CB_Delete", tr("Move to Trash instead of delete"));
  icons_ = AddCheck(advanced, "CB_Icons", tr("Show items icon"));
  extensions_ = AddCheck(advanced, "CB_Extensions", tr("Show Extensions Column"));
  autoResize_ = AddCheck(advanced, "CB_AutoResize", tr("Auto resize columns width"));
  advanced->addSpacing(8);
  dateTimeLabel_ = MakeHeading("L_DateTimeFormat", tr("Date/Time Format"), this);
  advanced->addWidget(dateTimeLabel_);
  auto* formats = new QFormLayout;
  dateFormat_ = new QComboBox(this);
  dateFormat_->setObjectName(QStringLiteral("CB_DateFormat"));
  // Editable so that formats outside the list can be typed; the text is what gets stored and
  // restored. NoInsert keeps typed text from being added to the entries.
  dateFormat_->setEditable(true);
  dateFormat_->setInsertPolicy(QComboBox::NoInsert);
  dateFormat_->addItems({QStringLiteral("dd/mm/yyyy"), QStringLiteral("mm/dd/yyyy"),
                         QStringLiteral("yyyy/mm/dd"), QStringLiteral("dd-mm-yyyy"),
                         QStringLiteral("mm-dd-yyyy"), QStringLiteral("yyyy-mm-dd")});
  timeFormat_ = new QComboBox(this);
  timeFormat_->setObjectName(QStringLiteral("CB_TimeFormat"));
  timeFormat_->setEditable(true);
  timeFormat_->setInsertPolicy(QComboBox::NoInsert);
  timeFormat_->addItems({QStringLiteral("hh:mm:ss"), QStringLiteral("hh:mm:ss a/p"),
                         QStringLiteral("hh:mm:ss A/P"), QStringLiteral("hh:mm:ss am/pm"),
                         QStringLiteral("hh:mm:ss AM/PM"), QStringLiteral("hh.mm.ss"),
                         QStringLiteral("hh.mm.ss a/p"), QStringLiteral("hh.mm.ss A/P"),
                         QStringLiteral("hh.mm.ss am/pm"), QStringLiteral("hh.mm.ss AM/PM")});
  dateLabel_ = new QLabel(tr("Date"), this);
  dateLabel_->setObjectName(QStringLiteral("L_Date"));
  timeLabel_ = new QLabel(tr("Time"), this);
  timeLabel_->setObjectName(QStringLiteral("L_Time"));
  formats->addRow(dateLabel_, dateFormat_);
  formats->addRow(timeLabel_, timeFormat_);
  advanced->addLayout(formats);
  advanced->addStretch(1);

  QVBoxLayout* alerts = nullptr;
  columns->addWidget(MakeColumn("GB_SetupAlerts", tr("Alerts"), this, &alerts), 1);
  warnIfDeleteCustom_ =
      AddCheck(alerts, "CB_WarnIfDeleteCustom", tr("Ask before delete Exclusion Path"));
  warnIfDeletePlugin_ = AddCheck(alerts, "CB_WarnIfDeletePlugin", tr("Ask before remove Plugins"));
  warnIfOverwritePlugin_ =
      AddCheck(alerts, "CB_WarnIfOverwritePlugin", tr("Ask before overwrite existing Plugins"));
  warnIfApplyChanges_ = AddCheck(alerts, "CB_WarnIfApplyChanges",
                                 tr("Ask before restart application to apply setup changes"));
  alerts->addStretch(1);

  // toggled also fires when code changes a box's state, so loading the settings brings the
  // dependent controls in line without an extra call.
  connect(threaded_, &QCheckBox::toggled, this, &SetupPageWidget::UpdateDependentControls);
  connect(autoStart_, &QCheckBox::toggled, this, &SetupPageWidget::UpdateDependentControls);
  // Clicks only: code that sets a mode must not bounce through these.
  const std::pair<QCheckBox*, int> modes[] = {{spath_, 0}, {progress_, 1}, {none_, 2}};
  for (const auto& [box, mode] : modes) {
    // A click has already flipped the box when this runs. Clicking the checked path box unchecks
    // it, and SetStatusBarMode(0) checks it again, so a click cannot leave all three off.
    connect(box, &QCheckBox::clicked, this, [this, mode = mode] { SetStatusBarMode(mode); });
  }
  connect(polygamy_, &QCheckBox::clicked, this, &SetupPageWidget::PolygamyClicked);
  connect(tips_, &QCheckBox::clicked, this, &SetupPageWidget::TipsClicked);
  connect(icons_, &QCheckBox::clicked, this, &SetupPageWidget::IconsClicked);
  SetStatusBarMode(0);
  // The two boxes start unchecked, so no toggled signal has come from them yet; without this call
  // the priority and Start Minimized controls would begin enabled.
  UpdateDependentControls();
}

// setChecked raises toggled but not clicked, so the handlers connected in the constructor do not
// call back into this method.
void SetupPageWidget::SetStatusBarMode(int mode) {
  spath_->setChecked(mode == 0);
  progress_->setChecked(mode == 1);
  none_->setChecked(mode == 2);
}

// Tested in a fixed order: should more than one box be checked through the accessors, the path
// wins over the activity bar, and that over none.
int SetupPageWidget::StatusBarMode() const {
  if (spath_->isChecked()) return 0;
  if (progress_->isChecked()) return 1;
  if (none_->isChecked()) return 2;
  return 0;
}

// Changes only whether the controls can be used. A checked Start Minimized stays checked while
// disabled, and the settings binding still reads it as true.
void SetupPageWidget::UpdateDependentControls() {
  priority_->setEnabled(threaded_->isChecked());
  minimized_->setEnabled(autoStart_->isChecked());
}

}  // namespace trawlix
