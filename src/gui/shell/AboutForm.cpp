// Every text is the program's own and passes through Translate; links open
// through OpenWebLink, never as files.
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
#include "core/text/Translate.h"
#include "gui/shell/WebLinkOpener.h"

namespace trawlix {

namespace {

QLabel* LinkLabel(const QString& url, const QString& caption, const char* name, QWidget* parent) {
  auto* label = new QLabel(
      QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), caption.toHtmlEscaped()),
      parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::RichText);
  label->setToolTip(url);
  QObject::connect(label, &QLabel::linkActivated, label,
                   [](const QString& link) { OpenWebLink(QUrl(link)); });
  return label;
}

}  // namespace

TAboutForm::TAboutForm(const QString& host, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowTitle(Translate(QStringLiteral("About Trawlix")));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("I_Logo"));
  picture->setPixmap(QIcon::fromTheme(QStringLiteral("system-search"),
                                      style()->standardIcon(QStyle::SP_FileDialogContentsView))
                         .pixmap(48, 48));
  top->addWidget(picture, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  auto* name = new QLabel(QStringLiteral("Trawlix"), this);
  name->setObjectName(QStringLiteral("L_ProductName"));
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  auto* version = new QLabel(VersionText(), this);
  version->setObjectName(QStringLiteral("L_Version"));
  auto* purpose = new QLabel(Translate(QStringLiteral("Finds files by name, location, size, date "
                                                      "and content, and works on what it found.")),
                             this);
  purpose->setObjectName(QStringLiteral("L_Comments"));
  purpose->setWordWrap(true);
  auto* credits =
      new QLabel(Translate(QStringLiteral("Credits: built with Qt %1. File-type pictures from "
                                          "the desktop's icon theme and the program's own set."))
                     .arg(QLatin1String(qVersion())),
                 this);
  credits->setObjectName(QStringLiteral("L_Credits"));
  credits->setWordWrap(true);
  auto* copyright = new QLabel(QStringLiteral("\u00a9 Velmora"), this);
  copyright->setObjectName(QStringLiteral("L_Copyright"));
  texts->addWidget(name);
  texts->addWidget(version);
  texts->addSpacing(6);
  texts->addWidget(purpose);
  texts->addWidget(credits);
  texts->addWidget(copyright);
  top->addLayout(texts, 1);
  layout->addLayout(top);

  auto* links = new QHBoxLayout;
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Home),
                             Translate(QStringLiteral("Home Page")), "L_Home", this));
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Products),
                             Translate(QStringLiteral("Products")), "L_Products", this));
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Download),
                             Translate(QStringLiteral("Downloads")), "L_Download", this));
  links->addWidget(LinkLabel(WebPageUrl(host, WebPage::Forum), Translate(QStringLiteral("Forum")),
                             "L_Forum", this));
  links->addStretch(1);
  layout->addLayout(links);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok =
      buttons->addButton(Translate(QStringLiteral("OK")), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("B_OK"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(420);
}

QString TAboutForm::VersionText() const {
  return Translate(QStringLiteral("Version %1")).arg(OwnVersion());
}

}  // namespace trawlix
