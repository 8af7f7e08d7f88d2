// The search target: the folders to walk built from the criteria, and the
// per-entry tests of a running search.
#include "engine/TargetSearch.h"

#include <exception>
#include <string_view>

#include "engine/ContentRegex.h"
#include "engine/ContentScan.h"
#include "engine/DocumentContent.h"
#include "engine/FileNameMatching.h"
#include "engine/Pcre2Pattern.h"
#include "platform/FolderHandle.h"
#include "platform/ReadOnlyFile.h"

namespace trawlix {
namespace {

// Bits of an entry that is surely not a regular file (folder, device, FIFO,
// socket): its content is never read.
constexpr std::uint32_t kNotRegularFileBits = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

// The criteria are copied first because the later steps read `content_`, `attribute_` and the
// other private copies, not the live object. The patterns are compiled from those copies or from
// `criteria`, and `needsEntryDetails_` is worked out last, from the final state.
TTargetSearch::TTargetSearch(const TSearchCriteria& criteria) {
  BuildTargets(criteria.Files);
  attribute_.Assign(criteria.Attribute);
  attributeEx_.Assign(criteria.AttributeEx);
  timeStamp_.Assign(criteria.TimeStamp);
  size_.Assign(criteria.Size);
  content_.Assign(criteria.Content);
  // Patterns are compiled once here, for every thread and file of the search.
  if (content_.Regex() && content_.PhraseLength() > 0) {
    contentRegex_ = ContentRegex::Compile(content_.Phrase(), RegexOptionsOf(content_));
  }
  if (!criteria.Files.NameRegex.empty()) {
    nameRegex_ = Pcre2Pattern::Compile(criteria.Files.NameRegex, /*ignoreCase=*/true, nullptr);
    // A null `nameRegex_` alone would mean "no name pattern" and let every name through. This flag
    // tells the two cases apart, so a pattern that failed to compile accepts no name.
    nameRegexBroken_ = nameRegex_ == nullptr;
  }
  // Folders never match a search that looks inside files.
  if (content_.PhraseLength() > 0) {
    TFileAttributes attributes = attribute_.Attributes();
    attributes.Exclude(TFileAttribute::ffDirectory);
    attribute_.SetAttributes(attributes);
  }
  // These four bits add up to 0x27, the default attribute mask, so default criteria need no
  // details. A mask of 0x25 (hidden left out) gives 0x25 != 0x27, and each accepted name must then
  // be described. The directory bit is not part of the comparison.
  constexpr std::uint32_t kFromStatus = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                        FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  needsEntryDetails_ =
      attribute_.ExactMatch() || (attribute_.AttributeMask() & kFromStatus) != kFromStatus ||
      attributeEx_.MustSet() != 0 || attributeEx_.MustUnset() != 0 || size_.Min != 0 ||
      size_.Max != 0 || timeStamp_.HasBounds() || content_.PhraseLength() > 0;
}

// The exclusion lists are replaced, but folders and masks are added to what is already there, so a
// second call on the same object would append the masks again.
void TTargetSearch::BuildTargets(const TFileCriteria& files) {
  targetFolders_.ExcludedFiles = files.Excluded;
  targetFolders_.ExcludedPaths = files.ExcludedPath;

  // Each line is copied because TakeRecursionMarker erases the marker from it. These folders are
  // added before those of Location, and so are walked first.
  for (std::string line : files.Included) {
    const bool recursive = TakeRecursionMarker(line, files.Subfolders);
    TTargetFolder& target = targetFolders_.AddFolder(std::string(FolderPart(line)));
    const std::string_view mask = NamePart(line);
    target.FileMasks.push_back(mask.empty() ? std::string("*.*") : std::string(mask));
    target.Recursive = recursive;
    target.MinLevel = files.MinLevel;
    target.MaxLevel = files.MaxLevel;
  }

  std::vector<std::string> masks = SplitList(files.FileName);
  // Also reached for a text such as " ; ", whose items are all empty once trimmed.
  if (masks.empty()) masks.push_back("*.*");
  // Case is kept here, unlike for the masks, since "/data/A" and "/data/a" are different folders.
  for (std::string item : SplitList(files.Location, /*ignoreCase=*/false)) {
    const bool recursive = TakeRecursionMarker(item, files.Subfolders);
    TTargetFolder& target = targetFolders_.AddFolder(item);
    target.FileMasks.insert(target.FileMasks.end(), masks.begin(), masks.end());
    target.Recursive = recursive;
    target.MinLevel = files.MinLevel;
    target.MaxLevel = files.MaxLevel;
  }
}

bool TTargetSearch::NameAccepted(std::string_view name) const {
  if (nameRegexBroken_) return false;
  return nameRegex_ == nullptr || nameRegex_->Find(name) == Pcre2Pattern::Outcome::Match;
}

bool TTargetSearch::Matches(const std::string& folder, const TSearchRec& entry, TMatchInfo& info,
                            const platform::FolderHandle* openFolder,
                            platform::ReadOnlyFile* openedFile) const {
  // Clears what an earlier entry left in a reused record. After a rejected name every field
  // therefore stays at its default, even for tests that never ran.
  info = TMatchInfo{};
  if (!NameAccepted(entry.Name)) return false;
  const std::int64_t size = entry.FullSize();
  info.SizeMatched = size_.Matches(size);
  // Only the low 32 bits are recorded, while the test above used the full size: 5 GiB
  // (0x140000000) is stored as 0x40000000.
  info.Size = static_cast<std::uint32_t>(static_cast<std::uint64_t>(size) & 0xFFFFFFFFu);

  info.AttrMatched = attribute_.Matches(entry.Attr);
  info.Attr = entry.Attr;

  info.AttrExMatched = attributeEx_.Matches(entry.FindData.dwFileAttributes);
  info.AttrEx = entry.FindData.dwFileAttributes;

  info.TimeStampMatched =
      timeStamp_.Matches(entry.FindData.ftCreationTime, entry.FindData.ftLastWriteTime,
                         entry.FindData.ftLastAccessTime, info.TimeStamp);

  info.NotExcluded = !targetFolders_.IsExcludedFile(folder, entry.Name);

  const bool othersHeld = info.SizeMatched && info.AttrMatched && info.AttrExMatched &&
                          info.TimeStampMatched && info.NotExcluded;
  // The entry is not reported when another test failed, so its content is
  // not worth reading.
  if (!othersHeld) return false;
  if (content_.PhraseLength() == 0) {
    info.ContentMatched = true;
  } else if (entry.Attr & kNotRegularFileBits) {
    info.ContentMatched = false;
  } else {
    try {
      // Declared outside the branch below because `openedFile` may point to it until the scans
      // end. A file passed in by the caller is used as it is.
      platform::ReadOnlyFile file;
      if (openedFile == nullptr) {
        file = openFolder != nullptr && openFolder->IsOpen()
                   ? platform::ReadOnlyFile::OpenAt(*openFolder, entry.Name)
                   : platform::ReadOnlyFile::Open(folder + entry.Name);
        openedFile = &file;
      }
      if (!content_.DocumentPhrase().empty() && openedFile->IsOpen()) {
        const DocumentScanResult document =
            ScanDocumentText(*openedFile, entry.Name, content_, stop_);
        // Any outcome but NotADocument is final: an unreadable document is reported to the handler
        // and not searched as raw bytes instead.
        if (document.Outcome != DocumentScanOutcome::NotADocument) {
          info.ContentMatched = document.Outcome == DocumentScanOutcome::Matched;
          if (info.ContentMatched) info.ContentPosition = document.Position;
          if (document.Outcome == DocumentScanOutcome::Unreadable && documentProblem_)
            documentProblem_(folder + entry.Name, document.Problem);
          return info.ContentMatched;
        }
      }
      if (content_.Regex()) {
        const RegexScanResult result =
            contentRegex_ == nullptr ? RegexScanResult{}
                                     : ScanOpenedFileForRegex(*openedFile, *contentRegex_, stop_);
        info.ContentMatched = result.Matched;
        info.ContentCapped = result.Capped;
        if (result.Matched) info.ContentPosition = RegexPosition(result);
      } else {
        info.ContentMatched = ScanOpenedFile(*openedFile, content_, info.ContentPosition, stop_);
      }
    } catch (const std::exception&) {
      // A failure on one file counts as no match, so it does not end the caller's walk. This also
      // covers an exception thrown by the problem handler, which runs inside the try block.
      info.ContentMatched = false;
    }
  }
  return info.ContentMatched;
}

}  // namespace trawlix
