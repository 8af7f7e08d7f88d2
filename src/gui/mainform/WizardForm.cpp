// The new-features wizard's pages, navigation and format example.
#include "gui/mainform/WizardForm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "core/text/DateTimeFormat.h"
#include "gui/mainform/WizardPictures.h"

namespace trawlix {
namespace {

// The dialog is given this as a fixed size, so a longer translation must wrap or fit inside it and
// cannot widen the window.
constexpr QSize kClientSize(524, 368);

// A choice's button with the sketch of what it gives beside it.
QRadioButton* AddChoice(QWidget* page, const char* name, const QString& caption,
                        QButtonGroup* group, WizardPicture sketch) {
  auto* row = new QHBoxLayout;
  auto* choice = new QRadioButton(caption, page);
  choice->setObjectName(QLatin1String(name));
  // One group per page makes its choices exclusive. SetChoices later reaches the status group
  // through the button's group() to lift that rule for a moment.
  group->addButton(choice);
  auto* picture = new QLabel(page);
  picture->setObjectName(QStringLiteral("I_") + QLatin1String(name));
  picture->setPixmap(DrawWizardPicture(sketch, page->palette()));
  row->addWidget(choice, 1);
  row->addWidget(picture);
  // The cast holds because AddPage gives every page a QVBoxLayout. A page built with another
  // layout would break it here without a compile error.
  static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
  return choice;
}

// The entries are suggestions only: the box is editable, so currentText() can be any typed format,
// and SetChoices can show a stored one that is not listed. NoInsert keeps Enter from adding typed
// text to the list.
QComboBox* FormatBox(QWidget* parent, const char* name, const QStringList& entries) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(entries);
  return box;
}

}  // namespace

// Builds the whole wizard once. The order of the AddPage calls is the page number that navigation
// works with, so the first page must match PageStart, the last PageEnd, and their count
// kPageCount.
TWizardForm::TWizardForm(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WizardForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  setWindowTitle(tr("New Features Wizard"));
  setFixedSize(kClientSize);

  // A frameless window has no border of its own. This box draws one, and the zero margins of the
  // outer layout put it right on the window's edge.
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(0, 0, 0, 8);

  auto* title = new QFrame(frame);
  title->setObjectName(QStringLiteral("P_Title"));
  // Without the automatic fill the band would show the dialog's own background and the Base role
  // would have no effect.
  title->setAutoFillBackground(true);
  title->setBackgroundRole(QPalette::Base);
  auto* titleRow = new QHBoxLayout(title);
  auto* titleLabel = new QLabel(tr("New Features Wizard"), title);
  // Kept because showEvent copies the label's text into the window title.
  title_ = titleLabel;
  titleLabel->setObjectName(QStringLiteral("L_Title"));
  QFont titleFont = titleLabel->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
  titleLabel->setFont(titleFont);
  auto* picture = new QLabel(title);
  picture->setObjectName(QStringLiteral("I_Title"));
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  titleRow->addWidget(titleLabel, 1);
  titleRow->addWidget(picture);
  column->addWidget(title);

  pages_ = new QStackedWidget(frame);
  pages_->setObjectName(QStringLiteral("PageControl"));
  column->addWidget(pages_, 1);

  AddPage("pStart", tr("Welcome to the Trawlix New Features Wizard!"),
          {tr("This Wizard will guide you through the new features configuration of Trawlix."),
           tr("Please note: all the new features can be changed later from the Setup menu of "
              "Trawlix."),
           tr("To continue, click Next.")});

  QWidget* page = AddPage("pIcon", tr("Items Icon"),
                          {tr("Please choose whether the icons associated with the file "
                              "extensions will appear in the found files list:")});
  auto* group = new QButtonGroup(page);
  icon1_ = AddChoice(page, "RB_Icon1", tr("Show items icon"), group, WizardPicture::ListIcons);
  icon2_ =
      AddChoice(page, "RB_Icon2", tr("Don't show list icons"), group, WizardPicture::ListNoIcons);

  page = AddPage("pExt", tr("Extensions Column"),
                 {tr("The extensions column is suitable to sort the found file list by extension "
                     "(but the searching can be a slightly slower, if a large amount of files "
                     "was found).")});
  group = new QButtonGroup(page);
  ext1_ = AddChoice(page, "RB_Ext1", tr("Show extensions column"), group,
                    WizardPicture::ExtensionColumn);
  ext2_ = AddChoice(page, "RB_Ext2", tr("Show extension attached to the name"), group,
                    WizardPicture::ExtensionInName);

  page = AddPage("pView", tr("Classic View"),
                 {tr("The \"Classic view\" shown the search parameters, the found files list and "
                     "the items action buttons in the same panel (like the old Trawlix):")});
  group = new QButtonGroup(page);
  view1_ = AddChoice(page, "RB_View1", tr("Enable Classic View mode"), group,
                     WizardPicture::ClassicView);
  view2_ = AddChoice(page, "RB_View2", tr("XT View mode"), group, WizardPicture::XtView);

  page = AddPage("pStatus", tr("Status Bar"),
                 {tr("Please choose which effect will be displayed in the status bar during "
                     "search:")});
  group = new QButtonGroup(page);
  status_[0] =
      AddChoice(page, "RB_Status1", tr("Action Bar"), group, WizardPicture::StatusActionBar);
  status_[1] = AddChoice(page, "RB_Status2", tr("Current Searching Path (Recommended)"), group,
                         WizardPicture::StatusPath);
  status_[2] =
      AddChoice(page, "RB_Status3", tr("None (Fastest)"), group, WizardPicture::StatusNone);

  // The heading is handed back through the last argument because SetCaptions replaces its text
  // later. The end page does the same.
  page = AddPage("pFormat", tr("Date/Time Format"),
                 {tr("From version 1.6.2.0, Trawlix supports the Date and Time localization (the "
                     "format of the date and the time displayed in the found files list can be "
                     "changed according to the system format of the desktop).")},
                 &formatTitle_);
  // The layout has no parent until addLayout below hands it to the page. Its widgets are created
  // with the page as parent, so they do not depend on that step.
  auto* form = new QFormLayout;
  // The formats go to FormatDateTime as they stand. They are not QDateTime patterns: "mm" is the
  // month here and also follows "hh" in the time formats, while Qt writes the month as "MM".
  dateFormat_ = FormatBox(
      page, "CB_DateFormat",
      {"dd/mm/yyyy", "mm/dd/yyyy", "yyyy/mm/dd", "dd-mm-yyyy", "mm-dd-yyyy", "yyyy-mm-dd"});
  timeFormat_ =
      FormatBox(page, "CB_TimeFormat",
                {"hh:mm:ss", "hh:mm:ss a/p", "hh:mm:ss A/P", "hh:mm:ss am/pm", "hh:mm:ss AM/PM",
                 "hh.mm.ss", "hh.mm.ss a/p", "hh.mm.ss A/P", "hh.mm.ss am/pm", "hh.mm.ss AM/PM"});
  dateLabel_ = new QLabel(tr("Date"), page);
  dateLabel_->setObjectName(QStringLiteral("L_Date"));
  timeLabel_ = new QLabel(tr("Time"), page);
  timeLabel_->setObjectName(QStringLiteral("L_Time"));
  form->addRow(dateLabel_, dateFormat_);
  form->addRow(timeLabel_, timeFormat_);
  auto* exampleCaption = new QLabel(tr("Example:"), page);
  exampleCaption->setObjectName(QStringLiteral("L_Example"));
  // This text is a placeholder until a format changes or SetChoices runs UpdateExample.
  example_ = new QLabel(QStringLiteral("04/09/2009 12:00:00"), page);
  example_->setObjectName(QStringLiteral("L_ExampleText"));
  example_->setProperty("trawlixUntranslated", true);
  form->addRow(exampleCaption, example_);
  static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
  // Connected only now, when both boxes are filled and the example label exists, because
  // UpdateExample uses all three. The signal comes for typed text as well as for picked entries.
  connect(dateFormat_, &QComboBox::currentTextChanged, this, &TWizardForm::UpdateExample);
  connect(timeFormat_, &QComboBox::currentTextChanged, this, &TWizardForm::UpdateExample);

  AddPage("pEnd", tr("Finish"),
          {tr("Congratulations!"),
           tr("The New Features Wizard has sucessfully finished his configuration works. Trawlix "
              "is ready to continue."),
           tr("Click Finish to apply changes and restart Trawlix.")},
          &endTitle_);
  // The stretch has to be the last item, so it is added after the choices and the format form have
  // been appended. It keeps each page's content at the top.
  for (int i = 0; i < pages_->count(); ++i)
    static_cast<QVBoxLayout*>(pages_->widget(i)->layout())->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 0, 8, 0);
  cancel_ = new QPushButton(tr("Cancel"), frame);
  cancel_->setObjectName(QStringLiteral("B_Cancel"));
  previous_ = new QPushButton(tr("Previous"), frame);
  previous_->setObjectName(QStringLiteral("B_Previous"));
  next_ = new QPushButton(tr("Next"), frame);
  next_->setObjectName(QStringLiteral("B_Next"));
  finish_ = new QPushButton(tr("&Finish"), frame);
  finish_->setObjectName(QStringLiteral("B_Finish"));
  // Push buttons in a dialog are auto-default, so with the focus on Cancel or Previous, Enter
  // would press that button. Switched off, Enter goes to the default button that ShowButtonsFor
  // sets.
  for (QPushButton* button : {cancel_, previous_})
    button->setAutoDefault(false);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  buttons->addWidget(finish_);
  column->addLayout(buttons);
  // Cancel and Finish only end the dialog with a result. Nothing is stored here; the picked values
  // have to be read with Choices().
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(previous_, &QPushButton::clicked, this, &TWizardForm::PreviousClick);
  connect(next_, &QPushButton::clicked, this, &TWizardForm::NextClick);
  connect(finish_, &QPushButton::clicked, this, &QDialog::accept);

  pages_->setCurrentIndex(PageStart);
  ShowButtonsFor(PageStart);
}

// Appends a page with a bold heading and one wrapped label per text, and returns it so that the
// caller can add controls below them. The heading goes to titleLabel unless that is null.
QWidget* TWizardForm::AddPage(const char* name, const QString& title, const QStringList& texts,
                              QLabel** titleLabel) {
  auto* page = new QWidget(pages_);
  page->setObjectName(QLatin1String(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 12, 16, 4);
  // Drops the leading "p" for the object names: "pStart" gives "L_StartTitle", "L_StartText1",
  // "L_StartText2" and so on.
  const QString prefix = QLatin1String(name).mid(1);
  auto* heading = new QLabel(title, page);
  heading->setObjectName(QStringLiteral("L_") + prefix + QStringLiteral("Title"));
  QFont font = heading->font();
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  if (titleLabel) *titleLabel = heading;
  for (int i = 0; i < texts.size(); ++i) {
    auto* text = new QLabel(texts[i], page);
    text->setObjectName(QStringLiteral("L_%1Text%2").arg(prefix).arg(i + 1));
    text->setWordWrap(true);
    layout->addWidget(text);
  }
  pages_->addWidget(page);
  return page;
}

// Replaces built-in texts with given captions. The table mixes labels and buttons as plain
// widgets, so the casts below pick the right setText and the one that does not fit yields null.
void TWizardForm::SetCaptions(const WizardCaptions& captions) {
  const std::pair<QWidget*, QString> texts[] = {{cancel_, captions.Cancel},
                                                {status_[0], captions.Status[0]},
                                                {status_[1], captions.Status[1]},
                                                {status_[2], captions.Status[2]},
                                                {formatTitle_, captions.FormatTitle},
                                                {dateLabel_, captions.DateLabel},
                                                {timeLabel_, captions.TimeLabel},
                                                {icon1_, captions.Icons},
                                                {ext1_, captions.Extensions},
                                                {view1_, captions.Classic},
                                                {view2_, captions.Xt}};
  for (const auto& [widget, text] : texts) {
    // An empty caption leaves the text the widget already has.
    if (text.isEmpty()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
  }
  // The end page is titled with the Finish button, without its accelerator.
  QString finish = finish_->text();
  // "&Finish" becomes "Finish". The text is read from the button at this moment, so a translation
  // of the button must be in place before SetCaptions is called.
  if (finish.startsWith(QLatin1Char('&'))) finish.remove(0, 1);
  endTitle_->setText(finish);
}

void TWizardForm::SetChoices(const WizardChoices& choices) {
  // Both buttons of a pair are set because an exclusive group ignores unchecking its checked
  // button. With the first checked and Icons false, this line changes nothing; the next one checks
  // the second button, and the group then clears the first.
  icon1_->setChecked(choices.Icons);
  icon2_->setChecked(!choices.Icons);
  ext1_->setChecked(choices.Extensions);
  ext2_->setChecked(!choices.Extensions);
  view1_->setChecked(choices.Classic);
  view2_->setChecked(!choices.Classic);
  // An exclusive group cannot uncheck its checked button; a stored mode that
  // none of the three stands for leaves all three unchecked.
  auto* group = status_[0]->group();
  group->setExclusive(false);
  for (int i = 0; i < 3; ++i)
    status_[i]->setChecked(choices.Status[i]);
  // Restored so that a click again clears the other two. While it was off nothing did that, so at
  // most one Status flag may be true on entry.
  group->setExclusive(true);
  dateFormat_->setCurrentText(choices.DateFormat);
  timeFormat_->setCurrentText(choices.TimeFormat);
  // The boxes signal only a changed text. A stored "dd/mm/yyyy" that the box already shows would
  // otherwise leave the placeholder or an old time in the example.
  UpdateExample();
}

// Reads only the first button of each pair, so false also covers a pair with nothing checked. All
// three Status flags can be false, when SetChoices checked none and the user picked none.
WizardChoices TWizardForm::Choices() const {
  WizardChoices choices;
  choices.Icons = icon1_->isChecked();
  choices.Extensions = ext1_->isChecked();
  choices.Classic = view1_->isChecked();
  for (int i = 0; i < 3; ++i)
    choices.Status[i] = status_[i]->isChecked();
  choices.DateFormat = dateFormat_->currentText();
  choices.TimeFormat = timeFormat_->currentText();
  return choices;
}

int TWizardForm::CurrentPage() const {
  return pages_->currentIndex();
}

QString TWizardForm::FormatExample() const {
  return example_->text();
}

// Joins the two formats with a space, such as "dd/mm/yyyy hh:mm:ss", and applies them to the
// current time. It runs on every keystroke, so FormatDateTime also receives half-typed formats.
void TWizardForm::UpdateExample() {
  example_->setText(FormatDateTime(
      dateFormat_->currentText() + QLatin1Char(' ') + timeFormat_->currentText(), NowDateTime()));
}

// Has to follow each change of page, since the stack does not update the buttons itself. Next and
// Finish are never shown together: Finish replaces Next on the last page.
void TWizardForm::ShowButtonsFor(int page) {
  previous_->setEnabled(page > PageStart);
  next_->setVisible(page < PageEnd);
  finish_->setVisible(page == PageEnd);
  // Enter follows the button in view, not Cancel.
  QPushButton* forward = page == PageEnd ? finish_ : next_;
  forward->setDefault(true);
  // Reaching the last page hides Next, which may hold the focus. Setting it here keeps Qt from
  // passing it on to some other control.
  forward->setFocus(Qt::OtherFocusReason);
}

void TWizardForm::NextClick() {
  // Clamped to the last page, as PreviousClick clamps to the first, so the index stays valid even
  // if the click comes at the end.
  const int page = std::min(pages_->currentIndex() + 1, kPageCount - 1);
  pages_->setCurrentIndex(page);
  ShowButtonsFor(page);
}

void TWizardForm::PreviousClick() {
  const int page = std::max(pages_->currentIndex() - 1, 0);
  pages_->setCurrentIndex(page);
  ShowButtonsFor(page);
}

void TWizardForm::showEvent(QShowEvent* event) {
  // The callback runs before the rest so that captions or choices it sets are in place when the
  // window appears, and a title it changes is the one copied below.
  if (Showing) Showing(*this);
  // The window's name (task bar, window list) is its translated title.
  setWindowTitle(title_->text());
  // The same dialog can be shown again, so each showing starts over at the first page.
  pages_->setCurrentIndex(PageStart);
  ShowButtonsFor(PageStart);
  QDialog::showEvent(event);
}

bool TWizardForm::event(QEvent* event) {
  // An activation that arrives after Finish hid the window must not reload.
  if (event->type() == QEvent::WindowActivate && Activated && isVisible()) {
    if (QWidget* owner = parentWidget()) {
      const QRect main = owner->frameGeometry();
      // Centres the wizard on its owner at every activation, which also undoes an earlier drag.
      // With the owner at left 100 and 1024 wide, the 524 wide wizard goes to 100 + 500 / 2 = 350.
      move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
    }
    Activated(*this);
  }
  return QDialog::event(event);
}

void TWizardForm::mousePressEvent(QMouseEvent* event) {
  // A window without a caption bar moves by its title band.
  if (event->button() == Qt::LeftButton) {
    dragging_ = true;
    // The grip point relative to the window's corner. A press at (400, 300) on a window at (350,
    // 250) stores (50, 50), and a move to (420, 310) then puts the corner at (370, 260).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
  }
  QDialog::mousePressEvent(event);
}

void TWizardForm::mouseMoveEvent(QMouseEvent* event) {
  // Testing the held button keeps the window still once it is released, even while dragging_ is
  // set.
  if (dragging_ && (event->buttons() & Qt::LeftButton))
    move(event->globalPosition().toPoint() - dragOffset_);
  QDialog::mouseMoveEvent(event);
}

}  // namespace trawlix
