// The per-user registry: keys with sub-keys and typed values (strings and
// 32-bit integers), persisted as a REGEDIT5 text file. Every change is applied
// to the file under an exclusive lock as read-modify-write and written through
// a temporary file and a rename, so two running instances never corrupt it and
// never lose each other's changes. A damaged or foreign file is read as far as
// it is valid.
//
// Key paths use "\" between levels, as the settings code spells them
// ("\Software\Velmora\Trawlix"); a leading "\" is optional. Every path is
// taken from the root (never from the current key); empty levels are ignored.
//
// A hive that cannot be read (a folder in its place, no permission) is never
// replaced. One that reads only in part (damaged, foreign, UTF-16 from regedit)
// is copied to "<path>.bad" before the first write replaces it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trawlix::platform {

enum class RegistryRoot { CurrentUser, ClassesRoot };

// The hive file used by the program: $XDG_CONFIG_HOME/Velmora/registry.reg
// (~/.config when XDG_CONFIG_HOME is unset or not absolute).
std::string DefaultRegistryHivePath();

// The copies of damaged hives ("<path>.bad", "<path>.bad.N") this process has
// made since the last call, oldest first: each is handed out once, so that the
// user hears of it once.
std::vector<std::string> TakeDamagedHiveCopies();

// A handle in the manner of the Windows registry API: choose a root, open a
// key, read and write its values, close it. Writes become visible in the file
// when the key is closed (or the object destroyed), in one locked rewrite that
// re-reads the file and replays this handle's changes in order; a failed
// rewrite keeps them for the next close. Opening a key and KeyExists take in
// the file again when it changed (its size, times or inode differ); the parse
// of an unchanged file is shared by every handle of the process. With no key
// open, values are those of the root itself.
class TRegistry {
 public:
  explicit TRegistry(std::string hivePath = DefaultRegistryHivePath());
  ~TRegistry();  // closes the key, flushing pending writes
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  RegistryRoot RootKey = RegistryRoot::CurrentUser;

  // How long a write waits for another process's lock on the file. A program
  // that writes on its window's thread lowers the default for every handle,
  // so that no write freezes the window while another process holds the lock.
  static void SetDefaultLockWaitMilliseconds(int milliseconds);
  static int DefaultLockWaitMilliseconds();
  int LockWaitMilliseconds = DefaultLockWaitMilliseconds();

  // Opens a key below the root; creates it (and its parents) when canCreate.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  // False when pending writes could not be stored; WriteFailure says why and
  // the writes stay pending for the next close.
  bool CloseKey();
  // Why the last write to the file failed, in a few words; empty after a
  // successful one.
  const std::string& WriteFailure() const;
  bool HasCurrentKey() const;

  bool KeyExists(const std::string& key) const;  // below the root
  bool ValueExists(const std::string& name) const;

  // Values of the current key. The default value has the empty name.
  std::optional<std::string> ReadString(const std::string& name) const;
  std::optional<std::int32_t> ReadInteger(const std::string& name) const;
  bool WriteString(const std::string& name, const std::string& value);
  bool WriteInteger(const std::string& name, std::int32_t value);
  bool DeleteValue(const std::string& name);

  // Names in stored order.
  std::vector<std::string> GetValueNames() const;
  // Calls `visit` with the text of each string value of the current key, in
  // stored order, until it answers false; other values are passed over. Reads
  // no more of a key than the caller wants, however many values it holds.
  void ForEachString(const std::function<bool(const std::string& text)>& visit) const;
  std::vector<std::string> GetKeyNames() const;

  // Deletes a key below the root with all its sub-keys and values; written at
  // once when no key is open, else with the current key's close. False for a
  // missing key and for the root itself.
  bool DeleteKey(const std::string& key);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace trawlix::platform
