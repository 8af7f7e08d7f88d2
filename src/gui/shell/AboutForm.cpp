// The texts are English and named, so that the window's language lines reach
// them; the version and credits lines are made from named hidden formats.
// Links open through OpenWebLink, never as files.
#include "gui/shell/AboutForm.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QtGlobal>

#include "core/shell/UpdateProtocol.h"
#include "core/shell/WebLinks.h"
#include "gui/shell/ApplicationIcon.h"
#include "gui/shell/WebLinkOpener.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {

namespace {

// The label is also the connection's context, so the link handler goes away with it. The parent
// owns the label.
QLabel* LinkLabel(const QString& url, const QString& caption, const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  MakeLinkLabel(label, url, caption);
  QObject::connect(label, &QLabel::linkActivated, label,
                   [](const QString& link) { OpenWebLink(QUrl(link)); });
  return label;
}

// A label the program fills itself: language lines leave it alone.
QLabel* ProgramLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setProperty(kUntranslatedProperty, true);
  return label;
}

// A hidden text the window shows in another form (a title, a format).
void HiddenText(const char* name, const QString& english, QWidget* parent) {
  // The parent must be the form itself, because HiddenTextOf searches direct children only. The
  // explicit hide() is needed too: a child that is not hidden would appear along with its window,
  // outside every layout.
  auto* holder = new QLabel(english, parent);
  holder->setObjectName(QLatin1String(name));
  holder->setTextFormat(Qt::PlainText);
  holder->hide();
}

}  // namespace

TAboutForm::TAboutForm(const QString& host, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  // The three hidden texts have to exist before the constructor's final ShowFormattedTexts call. A
  // name that is not found gives an empty string, and so an empty title or line.
  HiddenText("Txt_Title", QStringLiteral("About Trawlix"), this);
  // %1 is the place arg() fills, so a translated format must keep it or the version number will
  // not appear.
  HiddenText("Txt_Version", QStringLiteral("Version %1"), this);
  HiddenText("Txt_Credits",
             QStringLiteral("Credits: built with Qt %1. File-type pictures from the desktop's "
                            "icon theme and the program's own set."),
             this);
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("I_Logo"));
  picture->setPixmap(ApplicationIcon().pixmap(48, 48));
  top->addWidget(picture, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  QLabel* name = ProgramLabel("L_ProductName", this);
  name->setText(QStringLiteral("Trawlix"));
  QFont big = name->font();
  // Scaled from the label's own font rather than set to a fixed size: 10 pt becomes 16 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  // Stays empty until ShowFormattedTexts fills it at the end of the constructor; the same holds
  // for credits_.
  version_ = ProgramLabel("L_Version", this);
  auto* purpose = new QLabel(QStringLiteral("Finds files by name, location, size, date and "
                                            "content, and works on what it found."),
                             this);
  purpose->setObjectName(QStringLiteral("L_Comments"));
  purpose->setTextFormat(Qt::PlainText);
  purpose->setWordWrap(true);
  credits_ = ProgramLabel("L_Credits", this);
  credits_->setWordWrap(true);
  QLabel* copyright = ProgramLabel("L_Copyright", this);
  copyright->setText(QStringLiteral("\u00a9 Velmora"));
  texts->addWidget(name);
  texts->addWidget(version_);
  texts->addSpacing(6);
  texts->addWidget(purpose);
  texts->addWidget(credits_);
  texts->addWidget(copyright);
  // Stretch 1 gives the texts all the spare width, while the picture keeps its own. The nested
  // layouts are created without a parent and get their owner when they are added.
  top->addLayout(texts, 1);
  layout->addLayout(top);

  auto* links = new QHBoxLayout;
  links->addWidget(
      LinkLabel(WebPageUrl(host, WebPage::Home), QStringLiteral("Home Page"), "L_Home", this));
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Products), QStringLiteral("Products"),
                             "L_Products", this));
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Download), QStringLiteral("Downloads"),
                             "L_Download", this));
  links->addWidget(
      LinkLabel(WebPageUrl(host, WebPage::Forum), QStringLiteral("Forum"), "L_Forum", this));
  // The trailing stretch takes the spare width, which keeps the links together at the leading
  // edge.
  links->addStretch(1);
  layout->addLayout(links);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("B_OK"));
  // Lets Enter press OK. The button's AcceptRole raises the box's accepted signal, which closes
  // the dialog.
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(420);
  // Must come after the hidden formats and both member labels are made: it reads the former and
  // writes through version_ and credits_ without a null check.
  ShowFormattedTexts();
}

// Gives the holder's current text, so a translated format is picked up as soon as it is in place.
// An unknown name gives an empty string, not a failure.
QString TAboutForm::HiddenTextOf(const char* name) const {
  const auto* holder = findChild<QLabel*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  return holder ? holder->text() : QString();
}

// Built anew on each call and not read back from version_. With the English format, an own version
// of 1.2 would give "Version 1.2".
QString TAboutForm::VersionText() const {
  return HiddenTextOf("Txt_Version").arg(OwnVersion());
}

// Safe to repeat, because the results go into the title and the visible labels while the hidden
// formats keep their %1 for the next call.
void TAboutForm::ShowFormattedTexts() {
  setWindowTitle(HiddenTextOf("Txt_Title"));
  version_->setText(VersionText());
  // qVersion() reports the Qt library loaded at run time, which can differ from the one the
  // program was built against.
  credits_->setText(HiddenTextOf("Txt_Credits").arg(QLatin1String(qVersion())));
}

// The texts are refreshed before the base class handles the event, so a language changed while the
// form was closed shows at once.
void TAboutForm::showEvent(QShowEvent* event) {
  ShowFormattedTexts();
  QDialog::showEvent(event);
}

}  // namespace trawlix
