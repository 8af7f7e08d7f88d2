// The main window's page area as typed pointers, filled once while the pages
// are built: the stack, one page per ribbon tab, and the two location widgets
// that the Search and Extras pages share.
#pragma once

class QStackedWidget;
class QWidget;

namespace trawlix {

class AdvancedPageWidget;
class ExcludeTreeWidget;
class ExtrasPageWidget;
class PredefinedLocationsWidget;
class SearchPageWidget;
class SetupPageWidget;

struct MainFormPages {
  QStackedWidget* Stack = nullptr;  // PageControl
  SearchPageWidget* Search = nullptr;
  QWidget* List = nullptr;  // TS_List, which holds the list outside classic view
  AdvancedPageWidget* Advanced = nullptr;
  ExtrasPageWidget* Extras = nullptr;
  SetupPageWidget* Setup = nullptr;
  QWidget* Plugins = nullptr;  // a PluginsPageWidget
  // The About tab has only its ribbon band; its empty page keeps the ribbon
  // at the top and the status bar at the bottom.
  QWidget* About = nullptr;
  // A child of the window although it pops up on its own; its drive and
  // folder boxes hold remembered settings.
  PredefinedLocationsWidget* Predefined = nullptr;
  // The path exclusions, shown on the Extras page.
  ExcludeTreeWidget* ExcludeTree = nullptr;
};

}  // namespace trawlix
