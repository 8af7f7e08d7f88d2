// The English message table, written out once with the numbers that
// language files use for it.
#include "core/text/MessageTable.h"

#include <array>

namespace trawlix {
namespace {

// Holds the English messages as number and text pairs and answers lookups by number. The rows are
// copied once into an array indexed by message number, and both public functions read that array
// after checking the number against 1..kMessageCount. A number without a row leaves a null slot,
// which is how a reserved message is told from one with text. The texts are string literals, so
// the stored pointers stay valid for the whole run.
struct NumberedMessage {
  int number;
  const char* text;
};

// Reserved numbers (no English text of their own) are simply absent.
constexpr NumberedMessage kMessages[] = {
    {1, "KVO"},
    {5, "Name"},
    {6, "Location"},
    {7, "Size"},
    {8, "Last changes"},
    {9, "Folder"},
    {10, "Search stopped"},
    {11, "Searched for %.2f second(s) into %d folder(s); %d file(s) found"},
    {12, "Copy file..."},
    {13, "Original Extension"},
    {14, "All Files"},
    {15, "File Already Exists... Overwrite?"},
    {16, "Creation"},
    {17, "Modification"},
    {18, "Access"},
    {19, "Search... (with Trawlix)"},
    {20, "Select location:"},
    {21, "Update available"},
    {22, "No update available"},
    {23, "Unable to connect to KVO server"},
    {24, "Please, check Internet connection"},
    {25, "Select destination:"},
    {26, "Selected folder: F2 = rename, DEL = delete"},
    {27, "Items to be deleted:"},
    {28, "Are You sure?"},
    {29, "Translation"},
    {30, "Disable the updates check at startup"},
    {31,
     "In order to enable/disable the shell integration: exit Trawlix, \"Run as Adminstrator\" then "
     "retry."},
    {32, "Download Standard Version"},
    {34, "See Version Changes"},
    {35, "OK"},
    {46, "Please, select your language:"},
    {47, "Please wait... Stopping search..."},
    {48, "Unable to locate the %S help file"},
    {49, "One or more selected search paths matches with one or more excluded paths!"},
    {50, "Please verify your selections."},
    {51, "press F1 for more help"},
    {52, "Cancel"},
    {53, "No"},
    {54, "Yes"},
    {55, "Color Scheme:"},
    {56, "Language:"},
    {57, "Not Available"},
    {58, "Custom Paths"},
    {59, "Select Path to exclude from search:"},
    {60, "Rules Files"},
    {61, "Text Files"},
    {62, "MS Excel Files"},
    {63, "HTML Files"},
    {64, "A Printer problem occours. Check your printer configuration."},
    {65, "Please wait... Building Items List..."},
    {66, "(none)"},
    {67, "Single"},
    {68, "Double"},
    {69, "Vertical"},
    {70, "Horizontal"},
    {71, "Around"},
    {72, "Around Vertical"},
    {73, "Around Horizontal"},
    {74, "Solid"},
    {75, "Dash"},
    {76, "Dot"},
    {77, "Dash Dot"},
    {78, "Dash Dot Dot"},
    {79, "Portrait"},
    {80, "Landscape"},
    {81, "Top Left"},
    {82, "Top Right"},
    {83, "Top Center"},
    {84, "Bottom Left"},
    {85, "Bottom Right"},
    {86, "Bottom Center"},
    {87, "Recent Rules"},
    {88, "Do you really want to delete ALL custom path?"},
    {89, "Do you really want to delete this custom path?"},
    {90, "Please confirm:"},
    {91, "Do not show next time"},
    {93, "Please Note:"},
    {109, "(Built In)"},
    {110, "Do you really want to remove this Plugin?"},
    {111, "This is a built-in plugin and therefore can not be removed"},
    {112, "Trawlix Plugin Files"},
    {113, "Plugin sucessfully installed"},
    {114, "Plugin installation failed"},
    {119, "Ext"},
    {120, "Please wait... Starting search..."},
    {121, "Apply Changes"},
    {122, "The application must be restarted in order to apply the changes."},
    {123,
     "Press OK to apply the changes and restart the application -or- Cancel to discard all changes "
     "without restart the application."},
    {124, "Folder Already Exists... Overwrite?"},
    {125, "Yes to All"},
    {126, "No to All"},
    {127, "Sorting not allowed while searching."},
    {128, "Sending files to Trash..."},
    {129, "Permanently deleting files..."},
    // The note shown when the feedback command finds no mail client; %s is the
    // version, so the subject matches the one the mailto: link would carry.
    {130,
     "No mail client was found on this system. Please send your feedback by web mail to "
     "feedback@velmora.example with the subject \"Trawlix %s feedback\"."},
    {131, "The plugins feature is currently under development"},
};

// Index by number, built once; reserved numbers stay null.
const std::array<const char*, kMessageCount + 1>& MessagesByNumber() {
  // Filled on the first call and kept for the rest of the run; C++ makes the initialization of a
  // local static happen once even when several threads arrive together.
  static const auto table = [] {
    // One slot more than kMessageCount, so a number is its own index and slot 0 stays unused. The
    // braces set every slot to null; without them the reserved numbers would hold indeterminate
    // pointers.
    std::array<const char*, kMessageCount + 1> byNumber{};
    // The number is used as an index without a check, so a row numbered above kMessageCount needs
    // that constant raised first. If two rows share a number, the later one wins.
    for (const NumberedMessage& message : kMessages)
      byNumber[message.number] = message.text;
    return byNumber;
  }();
  return table;
}

}  // namespace

// Format marks such as %d come back unexpanded; filling them in is left to the caller. An empty
// result does not say whether the number is reserved or out of range: 33 and 132 both give one.
QString DefaultMessage(int number) {
  // Must come before the lookup, since operator[] on the array does not check its index.
  if (number < 1 || number > kMessageCount) return {};
  const char* text = MessagesByNumber()[number];
  return text ? QString::fromUtf8(text) : QString();
}

// The range tests stand first so that && stops before the array is indexed with a bad number. 33
// has no row and gives true; 5 has a text and gives false, as do 0 and 132, which lie outside the
// range.
bool IsReservedMessage(int number) {
  return number >= 1 && number <= kMessageCount && MessagesByNumber()[number] == nullptr;
}

}  // namespace trawlix
