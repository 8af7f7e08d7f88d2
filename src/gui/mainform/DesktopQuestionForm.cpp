/*
 * Builds a dialog with two tick boxes, each explained by a label below it, and a single OK button,
 * and turns the way it was closed into an answer. The constructor does the layout and keeps the
 * two boxes; Answer reads them only when the dialog's result is Accepted, which OK sets. It is
 * therefore of use once the dialog has finished: before that, or after Esc, it reports two
 * refusals whatever is ticked.
 */
#include "gui/mainform/DesktopQuestionForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Translate.h"

namespace trawlix {
namespace {

// A box with its explanation below it, indented under the box's text.
QCheckBox* AddChoice(QVBoxLayout* layout, const char* name, const QString& caption,
                     const QString& explanation, QWidget* parent) {
  // The parent owns both widgets, so the returned pointer stays valid as long as the dialog lives.
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  layout->addWidget(box);
  auto* text = new QLabel(explanation, parent);
  text->setWordWrap(true);
  text->setContentsMargins(24, 0, 0, 8);
  layout->addWidget(text);
  return box;
}

}  // namespace

DesktopQuestionForm::DesktopQuestionForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DesktopQuestionForm"));
  setWindowTitle(Translate(QStringLiteral("Trawlix on your desktop")));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      Translate(QStringLiteral("Trawlix can become part of your desktop. Both are off unless you "
                               "tick them; you can change either later on the Setup page.")),
      this);
  intro->setWordWrap(true);
  intro->setContentsMargins(0, 0, 0, 8);
  layout->addWidget(intro);
  autoStart_ = AddChoice(
      layout, "CB_AskAutoStart", Translate(QStringLiteral("Start with the desktop session")),
      Translate(QStringLiteral(
          "Off (the default): Trawlix runs only when you start it. On: an autostart entry in "
          "your home folder starts it in the tray when you log in, so its hot keys work.")),
      this);
  folderActions_ = AddChoice(
      layout, "CB_AskFolderActions",
      Translate(QStringLiteral("Add \"Search... (with Trawlix)\" to folder menus")),
      Translate(QStringLiteral(
          "Off (the default): the file managers stay as they are. On: Dolphin, Nautilus, Nemo "
          "and Thunar get an action in each folder's menu; opening a folder still goes to "
          "your usual file manager.")),
      this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("B_OK"));
  // OK is the only button, so a refusal comes from Esc or from closing the window, which leave the
  // result at Rejected.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

DesktopIntegrationAnswer DesktopQuestionForm::Answer() const {
  // With the first box ticked and Esc pressed, the result is Rejected and the answer is {false,
  // false}; with OK it is {true, false}.
  if (result() != QDialog::Accepted) return {};
  return {autoStart_->isChecked(), folderActions_->isChecked()};
}

}  // namespace trawlix
