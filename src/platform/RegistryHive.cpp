// The registry hive: the REGEDIT5 text format (reader and writer), the
// in-memory tree, and TRegistry's journal of changes replayed under a lock.
//
// Real regedit files are UTF-16; ours are UTF-8 (a UTF-16LE file with its byte
// order mark is still read). Key and value names compare without regard to
// ASCII case and keep the case they were stored with.
#include "platform/RegistryHive.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/RegistryText.h"

namespace trawlix::platform {

namespace {

// A settings hive is a few kilobytes; the cap only keeps a runaway file from
// exhausting memory. A larger file is treated as unreadable and never rewritten.
constexpr std::size_t kMaxHiveBytes = std::size_t(1) << 30;

const char* RootName(RegistryRoot root) {
  return root == RegistryRoot::ClassesRoot ? "HKEY_CLASSES_ROOT" : "HKEY_CURRENT_USER";
}

// The full path ("HKEY_CURRENT_USER\Software\...") of a key given below the
// root; empty components are dropped. Nothing when a name cannot be stored
// in the text format (a line break or NUL would split the key's header line).
std::optional<std::string> FullKeyPath(RegistryRoot root, const std::string& key) {
  std::string path = RootName(root);
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    if (end > start) {
      const std::string_view part(key.data() + start, end - start);
      if (part.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return std::nullopt;
      }
      path += '\\';
      path += part;
    }
    start = end + 1;
  }
  return path;
}

enum class OpKind { CreateKey, SetValue, DeleteValue, DeleteKey };

struct PendingOp {
  OpKind kind;
  std::string key;
  RegistryValue value;  // SetValue: the value; DeleteValue: its name only
};

void Apply(RegistryTree& tree, const PendingOp& op) {
  switch (op.kind) {
    case OpKind::CreateKey:
      tree.CreateKey(op.key);
      break;
    case OpKind::SetValue:
      tree.SetValue(op.key, op.value);
      break;
    case OpKind::DeleteValue:
      tree.DeleteValue(op.key, op.value.name);
      break;
    case OpKind::DeleteKey:
      tree.DeleteKey(op.key);
      break;
  }
}

std::mutex gDamagedCopiesMutex;
std::vector<std::string> gDamagedCopies;  // made and not yet handed out

// Keeps the bytes of a hive that did not read cleanly before it is rewritten:
// "<path>.bad", or the first free "<path>.bad.N" when an older copy differs.
bool BackUpDamagedHive(const std::string& path, const std::string& bytes) {
  std::string target = path + ".bad";
  for (int n = 1; n < 100; ++n) {
    const auto existing = ReadWholeFile(target, kMaxHiveBytes);
    if (!existing || *existing == bytes) break;
    target = path + ".bad." + std::to_string(n);
  }
  if (!WriteFileAtomically(target, bytes, 0600)) return false;
  const std::lock_guard lock(gDamagedCopiesMutex);
  gDamagedCopies.push_back(std::move(target));
  return true;
}

// What identifies one state of the hive file without reading it.
struct HiveStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const HiveStamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

// A file changed within the last seconds may change again within the same
// timestamp tick without its stamp showing it: such a stamp is not trusted.
constexpr time_t kRacySeconds = 2;

// The file's stamp; nothing when it cannot be examined. `trusted` is false
// when the stamp is too recent to vouch for the contents.
std::optional<HiveStamp> StampOf(const std::string& path, bool* trusted) {
  struct stat st {};
  *trusted = true;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return HiveStamp{};
    *trusted = false;
    return std::nullopt;
  }
  HiveStamp stamp{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
  *trusted = st.st_mtim.tv_sec + kRacySeconds < std::time(nullptr);
  return stamp;
}

// One parsed state of a hive file.
struct HiveSnapshot {
  ParsedRegistry parsed;
  std::optional<HiveStamp> stamp;  // set when the file may be taken as unchanged by it
  bool readable = true;            // false: the file exists but cannot be read
  int error = 0;                   // of the read, ENOENT for a missing file
  bool ownWrite = false;           // this process wrote the file as stamped
  // What the parse was made of, so that a file whose stamp cannot vouch for
  // it (changed a moment ago) is read again but not parsed again.
  std::size_t contentSize = 0;
  std::size_t contentHash = 0;
};

// The last parse of every hive the process read, reused while the file's
// stamp stays the same (settings code opens a key dozens of times at start),
// or while its bytes do when the stamp is too recent to tell.
std::mutex gSnapshotsMutex;
std::unordered_map<std::string, std::shared_ptr<const HiveSnapshot>> gSnapshots;

void Remember(const std::string& path, std::shared_ptr<const HiveSnapshot> snapshot) {
  const std::lock_guard<std::mutex> guard(gSnapshotsMutex);
  gSnapshots[path] = std::move(snapshot);
}

// The hive as it is now: the remembered parse when the file has not changed
// since, else a fresh read.
std::shared_ptr<const HiveSnapshot> LoadSnapshot(const std::string& path) {
  bool trusted = false;
  const std::optional<HiveStamp> stamp = StampOf(path, &trusted);
  if (stamp) {
    const std::lock_guard<std::mutex> guard(gSnapshotsMutex);
    const auto found = gSnapshots.find(path);
    if (found != gSnapshots.end() && found->second->stamp == stamp &&
        (trusted || found->second->ownWrite)) {
      return found->second;
    }
  }
  auto snapshot = std::make_shared<HiveSnapshot>();
  const auto bytes = ReadWholeFile(path, kMaxHiveBytes, &snapshot->error);
  if (bytes) {
    snapshot->contentSize = bytes->size();
    snapshot->contentHash = std::hash<std::string_view>()(*bytes);
    std::shared_ptr<const HiveSnapshot> known;
    {
      const std::lock_guard<std::mutex> guard(gSnapshotsMutex);
      const auto found = gSnapshots.find(path);
      if (found != gSnapshots.end()) known = found->second;
    }
    if (known && known->readable && known->contentSize == snapshot->contentSize &&
        known->contentHash == snapshot->contentHash) {
      // The same bytes: while the stamp cannot vouch for them they are
      // checked at every look, and the parse is shared, not made again.
      if (!trusted) return known;
      snapshot->parsed = known->parsed;
    } else {
      snapshot->parsed = ParseRegistryText(*bytes);
    }
  }
  snapshot->readable = bytes || snapshot->error == ENOENT;
  if (snapshot->readable && trusted) snapshot->stamp = stamp;
  Remember(path, snapshot);
  return snapshot;
}

}  // namespace

std::vector<std::string> TakeDamagedHiveCopies() {
  const std::lock_guard lock(gDamagedCopiesMutex);
  return std::exchange(gDamagedCopies, {});
}

std::string DefaultRegistryHivePath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      const passwd* entry = ::getpwuid(::getuid());
      home = entry ? entry->pw_dir : nullptr;
    }
    base = std::string(home ? home : "") + "/.config";
  }
  return base + "/Velmora/registry.reg";
}

struct TRegistry::State {
  std::string hivePath;
  std::shared_ptr<const HiveSnapshot> base = std::make_shared<HiveSnapshot>();  // the file
  std::optional<RegistryTree> own;  // base with the pending changes, once there are any
  std::vector<PendingOp> journal;
  std::optional<std::string> currentKey;
  bool readOnly = false;
  int lockWaitMilliseconds = 10000;
  std::string failure;  // why the last flush failed

  const RegistryTree& View() const { return own ? *own : base->parsed.tree; }

  // Takes in the file's current state when it changed since the last look,
  // replaying what this handle has not written yet.
  void Refresh() {
    auto current = LoadSnapshot(hivePath);
    if (current == base) return;
    base = std::move(current);
    own.reset();
    if (journal.empty()) return;
    own = base->parsed.tree;
    for (const PendingOp& op : journal)
      Apply(*own, op);
  }

  bool Fail(std::string reason) {
    failure = std::move(reason);
    return false;
  }

  bool Flush() {
    if (journal.empty()) return true;
    if (!CreateParentFolders(hivePath, 0700)) {
      return Fail(std::string("its folder cannot be created: ") + std::strerror(errno));
    }
    FileLock lock = FileLock::Acquire(hivePath, lockWaitMilliseconds);
    if (!lock.IsHeld()) {
      if (errno != EWOULDBLOCK)
        return Fail(std::string("it cannot be locked: ") + std::strerror(errno));
      return Fail(lockWaitMilliseconds < 1000
                      ? std::string("another process keeps it locked")
                      : "another process has kept it locked for more than " +
                            std::to_string((lockWaitMilliseconds + 999) / 1000) + " s");
    }
    // Under the lock the file is taken in again unless it is the one `own`
    // was built on; another process may have written it meanwhile.
    auto current = LoadSnapshot(hivePath);
    if (!current->readable) {  // what cannot be read is not replaced
      return Fail(std::string("it cannot be read: ") + std::strerror(current->error));
    }
    // The tree to write: `own` itself when it was built on this very file.
    RegistryTree merged;
    const bool ownIsCurrent = current == base && own;
    if (!ownIsCurrent) {
      merged = current->parsed.tree;
      for (const PendingOp& op : journal)
        Apply(merged, op);
    }
    const RegistryTree& result = ownIsCurrent ? *own : merged;
    if (current->parsed.needsBackup) {
      const auto bytes = ReadWholeFile(hivePath, kMaxHiveBytes);
      if (!bytes || !BackUpDamagedHive(hivePath, *bytes)) {
        return Fail("its damaged contents cannot be kept in \"" + hivePath + ".bad\"");
      }
    }
    int error = 0;
    const std::string text = FormatRegistryText(result);
    if (!WriteFileAtomically(hivePath, text, 0600, &error)) {
      return Fail(std::strerror(error));
    }
    journal.clear();
    failure.clear();
    // The file is now exactly `merged`; its fresh stamp is ours (a new inode,
    // written under the lock), so it is trusted without the racy wait.
    auto written = std::make_shared<HiveSnapshot>();
    written->parsed.tree = ownIsCurrent ? std::move(*own) : std::move(merged);
    bool trusted = false;
    written->stamp = StampOf(hivePath, &trusted);
    written->ownWrite = true;
    written->contentSize = text.size();
    written->contentHash = std::hash<std::string_view>()(text);
    own.reset();
    base = written;
    Remember(hivePath, std::move(written));
    return true;
  }

  std::string BasePath(RegistryRoot root) const {
    return currentKey ? *currentKey : std::string(RootName(root));
  }

  bool Record(PendingOp op) {
    if (!own) own = base->parsed.tree;
    Apply(*own, op);
    journal.push_back(std::move(op));
    return true;
  }
};

namespace {
std::atomic<int> gDefaultLockWaitMilliseconds{10000};
}  // namespace

void TRegistry::SetDefaultLockWaitMilliseconds(int milliseconds) {
  gDefaultLockWaitMilliseconds = milliseconds;
}

int TRegistry::DefaultLockWaitMilliseconds() {
  return gDefaultLockWaitMilliseconds;
}

TRegistry::TRegistry(std::string hivePath) : s_(std::make_unique<State>()) {
  s_->hivePath = std::move(hivePath);
}

TRegistry::~TRegistry() {
  CloseKey();
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  CloseKey();
  const auto path = FullKeyPath(RootKey, key);
  if (!path) return false;
  s_->Refresh();
  if (!s_->View().KeyExists(*path)) {
    if (!canCreate) return false;
    s_->Record({OpKind::CreateKey, *path, {}});
  }
  s_->currentKey = *path;
  s_->readOnly = false;
  return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  CloseKey();
  const auto path = FullKeyPath(RootKey, key);
  if (!path) return false;
  s_->Refresh();
  if (!s_->View().KeyExists(*path)) return false;
  s_->currentKey = *path;
  s_->readOnly = true;
  return true;
}

bool TRegistry::CloseKey() {
  // A failed write keeps the journal, so the next close tries again.
  s_->lockWaitMilliseconds = LockWaitMilliseconds;
  const bool stored = s_->Flush();
  s_->currentKey.reset();
  s_->readOnly = false;
  return stored;
}

const std::string& TRegistry::WriteFailure() const {
  return s_->failure;
}

bool TRegistry::HasCurrentKey() const {
  return s_->currentKey.has_value();
}

bool TRegistry::KeyExists(const std::string& key) const {
  const auto path = FullKeyPath(RootKey, key);
  if (!path) return false;
  s_->Refresh();
  return s_->View().KeyExists(*path);
}

bool TRegistry::ValueExists(const std::string& name) const {
  return s_->View().FindValue(s_->BasePath(RootKey), name) != nullptr;
}

std::optional<std::string> TRegistry::ReadString(const std::string& name) const {
  const RegistryValue* value = s_->View().FindValue(s_->BasePath(RootKey), name);
  if (!value || value->kind != RegistryValueKind::String) return std::nullopt;
  return value->text;
}

std::optional<std::int32_t> TRegistry::ReadInteger(const std::string& name) const {
  const RegistryValue* value = s_->View().FindValue(s_->BasePath(RootKey), name);
  if (!value || value->kind != RegistryValueKind::Dword) return std::nullopt;
  return value->number;
}

bool TRegistry::WriteString(const std::string& name, const std::string& value) {
  const std::string base = s_->BasePath(RootKey);
  if (s_->readOnly || !s_->View().KeyExists(base)) return false;
  RegistryValue stored;
  stored.name = name;
  stored.kind = RegistryValueKind::String;
  stored.text = value;
  return s_->Record({OpKind::SetValue, base, std::move(stored)});
}

bool TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  const std::string base = s_->BasePath(RootKey);
  if (s_->readOnly || !s_->View().KeyExists(base)) return false;
  RegistryValue stored;
  stored.name = name;
  stored.kind = RegistryValueKind::Dword;
  stored.number = value;
  return s_->Record({OpKind::SetValue, base, std::move(stored)});
}

bool TRegistry::DeleteValue(const std::string& name) {
  const std::string base = s_->BasePath(RootKey);
  if (s_->readOnly || !s_->View().FindValue(base, name)) return false;
  RegistryValue named;
  named.name = name;
  return s_->Record({OpKind::DeleteValue, base, std::move(named)});
}

std::vector<std::string> TRegistry::GetValueNames() const {
  std::vector<std::string> names;
  if (const RegistryKey* key = s_->View().FindKey(s_->BasePath(RootKey))) {
    for (const RegistryValue& value : key->values)
      names.push_back(value.name);
  }
  return names;
}

void TRegistry::ForEachString(const std::function<bool(const std::string& text)>& visit) const {
  const RegistryKey* key = s_->View().FindKey(s_->BasePath(RootKey));
  if (!key) return;
  for (const RegistryValue& value : key->values) {
    if (value.kind == RegistryValueKind::String && !visit(value.text)) return;
  }
}

std::vector<std::string> TRegistry::GetKeyNames() const {
  return s_->View().ChildNames(s_->BasePath(RootKey));
}

bool TRegistry::DeleteKey(const std::string& key) {
  const auto path = FullKeyPath(RootKey, key);
  // The root itself is never deleted: an empty name is a slip, not a request.
  if (!path || *path == RootName(RootKey)) return false;
  s_->Refresh();
  if (!s_->View().KeyExists(*path)) return false;
  s_->Record({OpKind::DeleteKey, *path, {}});
  s_->lockWaitMilliseconds = LockWaitMilliseconds;
  if (!s_->currentKey) return s_->Flush();
  return true;
}

}  // namespace trawlix::platform
