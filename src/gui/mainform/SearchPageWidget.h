// The Search page (TS_Search): the four search boxes on their panels, stacked
// from the top, and the panel that holds the found-files list in classic view.
// Which panels show is the window's decision; this page only lays them out.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trawlix {

class TMRUComboBox;

class SearchPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit SearchPageWidget(QWidget* parent = nullptr);

  TMRUComboBox* FileNameBox() const { return fileNameBox_; }        // MRU_CB1
  TMRUComboBox* ExcludeBox() const { return excludeBox_; }          // MRU_CB2
  TMRUComboBox* FindContentBox() const { return findContentBox_; }  // MRU_CB3
  TMRUComboBox* LocationBox() const { return locationBox_; }        // MRU_CB4
  QLabel* FileNameLabel() const { return fileNameLabel_; }
  QLabel* ExcludeLabel() const { return excludeLabel_; }
  QLabel* FindContentLabel() const { return findContentLabel_; }
  QLabel* PathLabel() const { return pathLabel_; }
  QCheckBox* SmartBox() const { return smartBox_; }
  QCheckBox* NameRegexBox() const { return nameRegexBox_; }  // the name is a regular expression
  QPushButton* PredefinedButton() const { return predefinedButton_; }
  QPushButton* BrowseButton() const { return browseButton_; }
  QWidget* ListPanel() const { return listPanel_; }

  // Stacks the shown panels from the top; hidden panels take no room and the
  // list panel starts a small gap below the last one.
  void RelayoutSearchPanels(bool excludeShown, bool findContentShown, bool pathShown);

  // Puts the found-files list into the list panel (classic view), or shows
  // the panel empty when the list lives on the List page.
  void HoldList(QWidget* list);
  void ReleaseList(QWidget* list);

  // The panels' background (the scheme's window colour).
  void SetPanelColor(const QColor& color);

 private:
  QWidget* MakePanel(const char* name, int height);

  TMRUComboBox* fileNameBox_ = nullptr;
  TMRUComboBox* excludeBox_ = nullptr;
  TMRUComboBox* findContentBox_ = nullptr;
  TMRUComboBox* locationBox_ = nullptr;
  QLabel* fileNameLabel_ = nullptr;
  QLabel* excludeLabel_ = nullptr;
  QLabel* findContentLabel_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QCheckBox* smartBox_ = nullptr;
  QCheckBox* nameRegexBox_ = nullptr;
  QPushButton* predefinedButton_ = nullptr;
  QPushButton* browseButton_ = nullptr;
  QWidget* filePanel_ = nullptr;
  QWidget* excludePanel_ = nullptr;
  QWidget* findContentPanel_ = nullptr;
  QWidget* pathPanel_ = nullptr;
  QWidget* listPanel_ = nullptr;
  QVBoxLayout* listLayout_ = nullptr;
};

}  // namespace trawlix
