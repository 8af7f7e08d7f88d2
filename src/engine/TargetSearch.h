// The search target: the folders to walk (TargetFolders.h) and private copies
// of the other criteria, built when a search starts so that the live criteria
// may change meanwhile.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SearchCriteria.h"
#include "engine/SearchRec.h"
#include "engine/TargetFolders.h"

namespace trawlix {

namespace platform {
class FolderHandle;
class ReadOnlyFile;
}  // namespace platform

class ContentRegex;
class Pcre2Pattern;

class TTargetSearch {
 public:
  explicit TTargetSearch(const TSearchCriteria& criteria);
  TTargetSearch(const TTargetSearch&) = delete;
  TTargetSearch& operator=(const TTargetSearch&) = delete;

  const TTargetFolderList& TargetFolders() const { return targetFolders_; }
  const TAttributeCriteria& Attribute() const { return attribute_; }
  const TAttributeCriteriaEx& AttributeEx() const { return attributeEx_; }
  const TDateTimeCriteria& TimeStamp() const { return timeStamp_; }
  const TSizeCriteria& Size() const { return size_; }
  const TContentCriteria& Content() const { return content_; }
  // The content and name patterns as compiled for this search; null where
  // the criteria hold none, or where the pattern does not compile (nothing
  // then matches: callers check patterns before they start a search).
  const ContentRegex* ContentPattern() const { return contentRegex_.get(); }
  const Pcre2Pattern* NamePattern() const { return nameRegex_.get(); }
  // Whether a test looks at more of an entry than its name and whether it is
  // a folder (the rest of the attribute word, sizes, times, content): the walk
  // then describes every accepted name. Decided once, when the copy is made.
  bool NeedsEntryDetails() const { return needsEntryDetails_; }

  // Whether the name passes the name pattern (true without one): asked by
  // the walk before it looks an entry up, and again by Matches.
  bool NameAccepted(std::string_view name) const;

  // Runs the tests on one entry of `folder` (ending with "/") and records
  // them in `info`. With `openFolder` the content test opens the entry
  // relative to it; with `openedFile` (the entry, already open) it reads that
  // file instead. The content scan is skipped for an entry that already
  // failed another test (it is not reported either way). Safe to call from
  // several threads at once.
  bool Matches(const std::string& folder, const TSearchRec& entry, TMatchInfo& info,
               const platform::FolderHandle* openFolder = nullptr,
               platform::ReadOnlyFile* openedFile = nullptr) const;

  void BuildTargets(const TFileCriteria& files);

  // A flag that, once set, ends a content scan at its next read: a stop
  // must not wait for the end of a file of gigabytes. Set before the walk.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  // Told of each document whose text could not be read (the path and why);
  // called from the threads that run Matches. Set before the walk.
  using DocumentProblemHandler = std::function<void(const std::string&, const std::string&)>;
  void SetDocumentProblemHandler(DocumentProblemHandler handler) {
    documentProblem_ = std::move(handler);
  }

 private:
  TTargetFolderList targetFolders_;
  TAttributeCriteria attribute_;
  TAttributeCriteriaEx attributeEx_;
  TDateTimeCriteria timeStamp_;
  TSizeCriteria size_;
  TContentCriteria content_;
  std::shared_ptr<const ContentRegex> contentRegex_;
  std::shared_ptr<const Pcre2Pattern> nameRegex_;
  bool nameRegexBroken_ = false;
  const std::atomic<bool>* stop_ = nullptr;
  DocumentProblemHandler documentProblem_;
  bool needsEntryDetails_ = false;
};

}  // namespace trawlix
