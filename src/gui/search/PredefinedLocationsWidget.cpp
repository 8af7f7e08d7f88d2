// The predefined-locations pop-up: shows the box model of LocationText and
// hands back the location text it builds.
#include "gui/search/PredefinedLocationsWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/text/Translate.h"
#include "gui/search/PredefinedFolderCaptions.h"
#include "gui/widgets/ScreenFit.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

// The boxes' names, in the order of PredefinedFolder; the language files
// reach them by these names.
constexpr const char* kFolderBoxNames[kPredefinedFolderCount] = {
    "CB_MyDocuments",     "CB_MyMusic",     "CB_MyVideos",        "CB_MyPictures",
    "CB_DocsAndSettings", "CB_Desktop",     "CB_ApplicationData", "CB_TemporaryIE",
    "CB_ProgramFiles",    "CB_CommonFiles", "CB_Windows",         "CB_System32",
};

constexpr int kDriveCaptionWidth = 150;  // pixels; longer mount points are elided

}  // namespace

PredefinedLocationsWidget::PredefinedLocationsWidget(QWidget* parent)
    : QFrame(parent, Qt::Popup),
      driveSource_(CurrentDriveTable),
      volumeReader_(platform::ReadVolumeSize),
      probeTimeLimit_(platform::kDriveProbeTimeLimit) {
  setObjectName(QStringLiteral("P_Predefined"));
  setFrameShape(QFrame::StyledPanel);
  setAttribute(Qt::WA_DeleteOnClose, false);

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("L_Predefined"));
  note_->setWordWrap(true);
  QFont bold = note_->font();
  bold.setBold(true);
  note_->setFont(bold);

  // One box per mounted volume; the slots without a volume stay hidden.
  auto* driveGrid = new QVBoxLayout;
  driveGrid->setSpacing(2);
  for (int i = 0; i < kDriveCount; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("CB_") + QChar(u'A' + i));
    box->setEnabled(false);
    box->setVisible(false);
    // Named after the volume found when the panel opens: nothing to translate.
    box->setProperty(kUntranslatedProperty, true);
    drives_[static_cast<std::size_t>(i)] = box;
    driveGrid->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, i] {
      if (i == kSystemDrive) UpdateFolderBoxes();
      UpdateFillButton();
    });
  }
  driveGrid->addStretch(1);  // the volumes stack from the top

  auto* folderColumn = new QVBoxLayout;
  folderColumn->setSpacing(2);
  for (int i = 0; i < kPredefinedFolderCount; ++i) {
    auto* box = new QCheckBox(QString::fromLatin1(kPredefinedFolderCaptions[i]), this);
    box->setObjectName(QString::fromLatin1(kFolderBoxNames[i]));
    folders_[static_cast<std::size_t>(i)] = box;
    if (IsGroupFolder(static_cast<PF>(i))) {
      folderColumn->addWidget(box);
    } else {
      auto* indented = new QHBoxLayout;
      indented->addSpacing(16);
      indented->addWidget(box);
      folderColumn->addLayout(indented);
    }
    connect(box, &QCheckBox::clicked, this, [this] {
      UpdateFolderBoxes();
      UpdateFillButton();
    });
  }
  folderColumn->addStretch(1);

  online_ = new QCheckBox(QStringLiteral("Online Volumes"), this);
  online_->setObjectName(QStringLiteral("CB_Online"));
  refresh_ = new QToolButton(this);
  refresh_->setObjectName(QStringLiteral("B_Refresh"));
  refresh_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  refresh_->setEnabled(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("B_Cancel"));
  fill_ = new QPushButton(QStringLiteral("Copy Path(s)"), this);
  fill_->setObjectName(QStringLiteral("B_Fill"));
  fill_->setEnabled(false);
  // Enter closes the panel without copying, so no button may take it.
  cancel_->setAutoDefault(false);
  fill_->setAutoDefault(false);

  connect(online_, &QCheckBox::toggled, this, &PredefinedLocationsWidget::OnlineToggled);
  connect(refresh_, &QToolButton::clicked, this, &PredefinedLocationsWidget::RefreshClicked);
  connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
  connect(fill_, &QPushButton::clicked, this, &PredefinedLocationsWidget::FillClicked);

  auto* boxes = new QHBoxLayout;
  boxes->addLayout(driveGrid, 1);
  boxes->addLayout(folderColumn);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(online_);
  buttons->addWidget(refresh_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(fill_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addLayout(boxes);
  layout->addLayout(buttons);

  // A panel that loses the application's activation closes like a click outside.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive && isVisible()) close();
          });

  driveTable_ = AssignDriveLetters({});
  drives_[kSystemDrive]->setText(VolumeCaption(driveTable_[kSystemDrive]));
  drives_[kSystemDrive]->setVisible(true);
  hint_ = QString::fromLatin1(kPredefinedHint);
  ShowNote(hint_, false);
}

QString PredefinedLocationsWidget::VolumeCaption(const QString& mountPoint) {
  // Removable and mounted-by-hand volumes are known by their names, the
  // last part of where the desktop mounts them; the others by their folder.
  for (const char* parent : {"/media/", "/run/media/", "/mnt/"}) {
    if (mountPoint.startsWith(QLatin1String(parent)) && mountPoint.size() > 1)
      return mountPoint.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
  }
  return mountPoint;
}

PredefinedLocationsWidget::~PredefinedLocationsWidget() {
  if (loop_ != nullptr) loop_->quit();
}

void PredefinedLocationsWidget::SetSpecialFolders(const SpecialFolders& folders) {
  specialFolders_ = folders;
}

void PredefinedLocationsWidget::SetDriveTableSource(std::function<DriveTable()> source) {
  driveSource_ = std::move(source);
}

void PredefinedLocationsWidget::SetVolumeReader(platform::VolumeSizeReader reader,
                                                std::chrono::milliseconds timeLimit) {
  volumeReader_ = std::move(reader);
  probeTimeLimit_ = timeLimit;
}

void PredefinedLocationsWidget::SetExclusionState(bool exclusionsOn, const ExclusionMarks& marks) {
  exclusionsOn_ = exclusionsOn;
  exclusions_ = marks;
}

PredefinedMarks PredefinedLocationsWidget::Marks() const {
  PredefinedMarks marks;
  for (std::size_t i = 0; i < drives_.size(); ++i)
    marks.Drives[i] = drives_[i]->isChecked();
  for (std::size_t i = 0; i < folders_.size(); ++i)
    marks.Folders[i] = folders_[i]->isChecked();
  return marks;
}

void PredefinedLocationsWidget::SetMarks(const PredefinedMarks& marks) {
  for (std::size_t i = 0; i < drives_.size(); ++i)
    drives_[i]->setChecked(marks.Drives[i]);
  for (std::size_t i = 0; i < folders_.size(); ++i)
    folders_[i]->setChecked(marks.Folders[i]);
  UpdateFolderBoxes();
  UpdateFillButton();
}

bool PredefinedLocationsWidget::OnlineVolumes() const {
  return online_->isChecked();
}

void PredefinedLocationsWidget::SetOnlineVolumes(bool on) {
  online_->setChecked(on);
}

std::array<QString, kPredefinedFolderCount> PredefinedLocationsWidget::FolderCaptions() const {
  std::array<QString, kPredefinedFolderCount> captions;
  for (std::size_t i = 0; i < folders_.size(); ++i)
    captions[i] = folders_[i]->text();
  return captions;
}

QStringList PredefinedLocationsWidget::EnabledVolumes() const {
  return trawlix::EnabledVolumes(driveTable_, enabledDrives_);
}

std::optional<QString> PredefinedLocationsWidget::Choose(QWidget* anchor) {
  if (loop_ != nullptr) return std::nullopt;
  const PredefinedMarks remembered = Marks();
  result_.reset();
  ProbeDrives(true);
  refresh_->setEnabled(online_->isChecked());
  UpdateFolderBoxes();
  // The note repeats the hint of the button that opened the panel, which the
  // interface language translates along with the button.
  hint_ = anchor != nullptr && !anchor->toolTip().isEmpty() ? anchor->toolTip()
                                                            : QString::fromLatin1(kPredefinedHint);
  UpdateFillButton();

  adjustSize();
  const QPointer<QWidget> button(anchor);
  if (button) {
    // Below the button, but never past the screen's edges: at the right edge
    // the panel is aligned to the button's right side instead.
    setGeometry(PopupRectFor(button, size()));
    button->setEnabled(false);
  }
  // The window may be torn down while the panel waits (the program ends).
  const QPointer<PredefinedLocationsWidget> self(this);
  QEventLoop loop;
  loop_ = &loop;
  show();
  loop.exec();
  if (button) button->setEnabled(true);
  if (!self) return std::nullopt;
  loop_ = nullptr;
  // Every way of closing but "Copy Path(s)" forgets what was ticked meanwhile.
  if (!result_) SetMarks(remembered);
  return result_;
}

void PredefinedLocationsWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
      event->key() == Qt::Key_Escape) {
    event->accept();
    close();
    return;
  }
  QFrame::keyPressEvent(event);
}

void PredefinedLocationsWidget::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (loop_ != nullptr) loop_->quit();
}

void PredefinedLocationsWidget::ProbeDrives(bool untickDisabled) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  driveTable_ = driveSource_ ? driveSource_() : AssignDriveLetters({});
  enabledDrives_ =
      ProbeDriveBoxes(driveTable_, online_->isChecked(), probeTimeLimit_, volumeReader_);
  for (int i = 0; i < kDriveCount; ++i) {
    QCheckBox* box = drives_[static_cast<std::size_t>(i)];
    const QString& mountPoint = driveTable_[static_cast<std::size_t>(i)];
    box->setText(box->fontMetrics().elidedText(VolumeCaption(mountPoint), Qt::ElideMiddle,
                                               kDriveCaptionWidth));
    box->setToolTip(mountPoint);
    box->setVisible(!mountPoint.isEmpty());
    box->setEnabled(enabledDrives_[static_cast<std::size_t>(i)]);
    if (untickDisabled && !box->isEnabled()) box->setChecked(false);
  }
  QGuiApplication::restoreOverrideCursor();
}

void PredefinedLocationsWidget::UpdateFolderBoxes() {
  const auto enabled = EnabledFolderBoxes(Marks());
  for (std::size_t i = 0; i < folders_.size(); ++i)
    folders_[i]->setEnabled(enabled[i]);
}

void PredefinedLocationsWidget::UpdateFillButton() {
  ShowNote(hint_, false);
  fill_->setEnabled(AnyBoxTicked(Marks()));
}

void PredefinedLocationsWidget::ShowNote(const QString& text, bool conflict) {
  note_->setText(text);
  QPalette palette = note_->palette();
  palette.setColor(
      QPalette::WindowText,
      conflict ? QColor(Qt::red) : QApplication::palette(note_).color(QPalette::WindowText));
  note_->setPalette(palette);
}

void PredefinedLocationsWidget::FillClicked() {
  const QString text =
      BuildLocationText(Marks(), driveTable_, specialFolders_, exclusionsOn_, exclusions_);
  if (text.isEmpty()) {
    ShowNote(Translate(QString::fromLatin1(kPredefinedConflictNote)), true);
    return;
  }
  result_ = text;
  close();
}

void PredefinedLocationsWidget::OnlineToggled() {
  // While the panel is closed the boxes are the remembered ticks: they keep
  // them, and only the drives' enabled state follows the probe.
  ProbeDrives(isVisible());
  refresh_->setEnabled(online_->isChecked());
  UpdateFillButton();
}

void PredefinedLocationsWidget::RefreshClicked() {
  ProbeDrives(true);
  UpdateFillButton();
  if (isVisible()) setFocus();
}

}  // namespace trawlix
