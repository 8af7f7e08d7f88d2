// The layout dialog's controls, their enabling and the drag handle of the
// borderless window.
#include "gui/actions/ClipBrdForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/widgets/GripDots.h"
#include "gui/widgets/WindowDragHandle.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

// One picture of the dialog. PrepareLayoutDialog() indexes the pictures by the number of the
// ExportKind, so the order of the table below must follow that enum. Fallback is the style's own
// icon, used where the desktop theme has none of ThemeName.
struct KindPicture {
  const char* ObjectName;
  const char* ThemeName;
  QStyle::StandardPixmap Fallback;
};

// By ExportKind.
constexpr KindPicture kPictures[] = {
    {"I_Clipboard", "edit-copy", QStyle::SP_FileDialogContentsView},
    {"I_Text", "text-x-generic", QStyle::SP_FileIcon},
    {"I_Excel", "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView},
    {"I_HTML", "text-html", QStyle::SP_DriveNetIcon},
    {"I_Print", "document-print", QStyle::SP_DialogSaveButton},
};

QLabel* SectionLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

// Builds all controls once; what changes from use to use is left to PrepareLayoutDialog(). Without
// a window frame there is no title bar to drag, which is why hand_ gets a drag handle.
TClipBrdForm::TClipBrdForm(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ClipBrdForm"));
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("P_Copy"));
  panel->setFrameShape(QFrame::StyledPanel);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  // The window is as big as its panel needs and no bigger.
  outer->setSizeConstraint(QLayout::SetFixedSize);

  title_ = new QLabel(panel);
  title_->setObjectName(QStringLiteral("L_Title"));
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  // Relative to the user's font: 10 pt becomes 12 pt.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
  title_->setFont(titleFont);
  hand_ = new QLabel(panel);
  hand_->setObjectName(QStringLiteral("I_Hand"));
  hand_->setPixmap(GripDotsPixmap(3, 3));
  hand_->setCursor(Qt::SizeAllCursor);
  new WindowDragHandle(hand_);

  auto makeRadio = [panel](const char* name) {
    auto* radio = new QRadioButton(panel);
    radio->setObjectName(QLatin1String(name));
    return radio;
  };
  auto makeBox = [panel](const char* name) {
    auto* box = new QCheckBox(panel);
    box->setObjectName(QLatin1String(name));
    // Ticked from the start, so the first use offers every column and the headers.
    box->setChecked(true);
    return box;
  };
  rowsLabel_ = SectionLabel(panel);
  rowsLabel_->setObjectName(QStringLiteral("L_Items"));
  allItems_ = makeRadio("RB_AllItems");
  selectedItems_ = makeRadio("RB_SelectedItems");
  allItems_->setChecked(true);
  // All four radio buttons share one parent, and Qt would make them exclude each other. A group
  // per question keeps rows and columns apart. This one must exist before selectedCols_ is checked
  // below, or that would uncheck allItems_.
  auto* rows = new QButtonGroup(this);
  rows->addButton(allItems_);
  rows->addButton(selectedItems_);

  columnsLabel_ = SectionLabel(panel);
  columnsLabel_->setObjectName(QStringLiteral("L_Layout"));
  selectedCols_ = makeRadio("RB_SelectedCols");
  fullPath_ = makeRadio("RB_FullPath");
  selectedCols_->setChecked(true);
  auto* columns = new QButtonGroup(this);
  columns->addButton(selectedCols_);
  columns->addButton(fullPath_);
  // One connection is enough: within the group, choosing fullPath_ also toggles selectedCols_. It
  // is made after setChecked() on purpose, because the slot uses the column boxes, which are still
  // null at that point.
  connect(selectedCols_, &QRadioButton::toggled, this, [this] { RB_FullPathClick(); });
  colName_ = makeBox("CB_ColName");
  colPath_ = makeBox("CB_ColPath");
  colSize_ = makeBox("CB_ColSize");
  colChanges_ = makeBox("CB_ColChanges");
  columnHeaders_ = makeBox("CB_ColumnHeaders");
  // The title and the column names are the list's own, set for each use.
  for (QWidget* shown : {static_cast<QWidget*>(title_), static_cast<QWidget*>(colName_),
                         static_cast<QWidget*>(colPath_), static_cast<QWidget*>(colSize_),
                         static_cast<QWidget*>(colChanges_)})
    shown->setProperty(kUntranslatedProperty, true);

  // The button's result goes to done() and so becomes the return value of exec(). kCancel is 2,
  // not Qt's usual 0 for a rejected dialog, so callers must compare with kOk and not test for
  // non-zero.
  auto makeButton = [this, panel](const char* name, int result) {
    auto* button = new QPushButton(panel);
    button->setObjectName(QLatin1String(name));
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
  };
  // Three confirm buttons with the same result and different captions; PrepareLayoutDialog() shows
  // the one that fits the kind.
  ok_ = makeButton("B_Ok", kOk);
  ok2_ = makeButton("B_Ok2", kOk);
  ok3_ = makeButton("B_OK3", kOk);
  cancel_ = makeButton("B_Cancel", kCancel);

  auto* pictureRow = new QHBoxLayout;
  // The count must match both kPictures and the pictures_ array.
  for (int i = 0; i < 5; ++i) {
    pictures_[i] = new QLabel(panel);
    pictures_[i]->setObjectName(QLatin1String(kPictures[i].ObjectName));
    const QIcon icon = QIcon::fromTheme(QLatin1String(kPictures[i].ThemeName),
                                        style()->standardIcon(kPictures[i].Fallback));
    pictures_[i]->setPixmap(icon.pixmap(32, 32));
    pictures_[i]->hide();
    pictureRow->addWidget(pictures_[i]);
  }

  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(12, 8, 8, 10);
  auto* top = new QHBoxLayout;
  top->addWidget(title_, 1);
  top->addWidget(hand_, 0, Qt::AlignTop);
  grid->addLayout(top, 0, 0, 1, 2);
  grid->addWidget(rowsLabel_, 1, 0, 1, 2);
  grid->addWidget(allItems_, 2, 0, 1, 2);
  grid->addWidget(selectedItems_, 3, 0, 1, 2);
  grid->addWidget(columnsLabel_, 4, 0, 1, 2);
  grid->addWidget(selectedCols_, 5, 0, 1, 2);
  // The five boxes take rows 6 to 10, fullPath_ row 11, the gap row 12 and the buttons row 13. The
  // boxes sit in column 1, so the minimum width of column 0 indents them under "Selected Columns".
  int row = 6;
  for (QCheckBox* box : {colName_, colPath_, colSize_, colChanges_, columnHeaders_}) {
    grid->addWidget(box, row++, 1);
  }
  grid->addWidget(fullPath_, row++, 0, 1, 2);
  grid->setColumnMinimumWidth(0, 20);
  grid->setRowMinimumHeight(row++, 8);
  auto* buttons = new QHBoxLayout;
  buttons->addLayout(pictureRow);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  for (QPushButton* button : {ok_, ok2_, ok3_}) {
    button->setDefault(true);
    buttons->addWidget(button);
  }
  grid->addLayout(buttons, row, 0, 1, 2);
  setMinimumWidth(302);

  TranslateTexts();
  // selectedCols_ was checked before the signal was connected, so the boxes are brought in line by
  // hand.
  RB_FullPathClick();
}

// The English texts; the main window translates them with the other windows.
void TClipBrdForm::TranslateTexts() {
  rowsLabel_->setText(QStringLiteral("Items:"));
  allItems_->setText(QStringLiteral("All Items"));
  selectedItems_->setText(QStringLiteral("Selected Items"));
  columnsLabel_->setText(QStringLiteral("Layout:"));
  selectedCols_->setText(QStringLiteral("Selected Columns"));
  fullPath_->setText(QStringLiteral("Full Paths list"));
  columnHeaders_->setText(QStringLiteral("Include Column Headers"));
  ok_->setText(QStringLiteral("C&opy"));
  ok2_->setText(QStringLiteral("&Export"));
  ok3_->setText(QStringLiteral("&OK"));
  cancel_->setText(QStringLiteral("&Cancel"));
}

// Call this before each showing: the constructor leaves all three confirm buttons visible and the
// title and column names empty. The ticks of the boxes and the choice of rows carry over from the
// last use, while the layout goes back to "Selected Columns".
void TClipBrdForm::PrepareLayoutDialog(const QString& title, ExportKind kind, int selectionCount,
                                       const ExportCaptions& captions) {
  kind_ = kind;
  for (QPushButton* button : {ok_, ok2_, ok3_})
    button->hide();
  for (QLabel* picture : pictures_)
    picture->hide();
  // A choice of "Selected Items" made earlier stays in force even when there
  // is nothing selected now; it is only not offered.
  selectedItems_->setEnabled(selectionCount > 0);
  selectedCols_->setChecked(true);
  // setChecked() emits toggled only on a change, so this call covers the case where the button was
  // checked already.
  RB_FullPathClick();
  colName_->setText(captions.Name);
  colPath_->setText(captions.Location);
  colSize_->setText(captions.Size);
  colChanges_->setText(captions.LastChanges);
  title_->setText(title);
  setWindowTitle(title);
  const int index = static_cast<int>(kind);
  // The clipboard gets "Copy" and the print layout "OK"; every other kind gets "Export".
  QPushButton* confirm = kind == ExportKind::ekClipboard     ? ok_
                         : kind == ExportKind::ekPrintLayout ? ok3_
                                                             : ok2_;
  confirm->show();
  // A dialog has one default button, and the constructor's loop left that role with ok3_. It has
  // to move to the visible button for Enter to confirm.
  confirm->setDefault(true);
  // A kind outside the table leaves the dialog without a picture instead of reading past the
  // array.
  if (index >= 0 && index < 5) pictures_[index]->show();
}

// Reads ticks, not whether a control is enabled. With FullPathsList true the Includes flags still
// hold the greyed-out boxes' values, and SelectedItemsOnly can be true with nothing selected, so
// callers must handle both.
ExportLayout TClipBrdForm::Layout() const {
  ExportLayout layout;
  layout.SelectedItemsOnly = selectedItems_->isChecked();
  layout.FullPathsList = fullPath_->isChecked();
  layout.IncludesName = colName_->isChecked();
  layout.IncludesLocation = colPath_->isChecked();
  layout.IncludesSize = colSize_->isChecked();
  layout.IncludesLastChanges = colChanges_->isChecked();
  layout.IncludesColumnHeaders = columnHeaders_->isChecked();
  return layout;
}

void TClipBrdForm::RB_FullPathClick() {
  const bool columns = selectedCols_->isChecked();
  for (QCheckBox* box : {colName_, colPath_, colSize_, colChanges_, columnHeaders_})
    box->setEnabled(columns);
}

// Centres the dialog on its owner's top-level window at every showing, so a place it was dragged
// to is not remembered. For an owner centred at (500, 400) and a dialog of 302 by 300, whose own
// centre is (150, 149), the corner goes to (350, 251). Without an owner the placement is left to
// the system.
void TClipBrdForm::showEvent(QShowEvent* event) {
  if (parentWidget() != nullptr) {
    const QRect owner = parentWidget()->window()->frameGeometry();
    move(owner.center() - rect().center());
  }
  QDialog::showEvent(event);
}

}  // namespace trawlix
