// The four search boxes of the Search page, which keep their typed entries
// in lists of their own.
#pragma once

#include <array>

namespace trawlix {

class TMRUComboBox;

struct MainFormSearchBoxes {
  TMRUComboBox* FileName = nullptr;  // MRU_CB1
  TMRUComboBox* Exclude = nullptr;   // MRU_CB2
  TMRUComboBox* Phrase = nullptr;    // MRU_CB3, the content to find
  TMRUComboBox* Location = nullptr;  // MRU_CB4

  // In the order of their lists' store keys.
  std::array<TMRUComboBox*, 4> All() const { return {FileName, Exclude, Phrase, Location}; }
};

}  // namespace trawlix
