#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rl {

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class PrefType { Int, Float, String };

struct PrefEntry {
  std::string key;
  PrefType type;
  int i = 0;
  float f = 0;
  std::string s;
};

// How a save file is kept.
enum class StoreMode {
  // A write-ahead log folded into the save by a thread of the store's own; a lock keeps other running
  // games off the save.
  Native,
  // A save in a browser page (WebAssembly, no threads): the rollback journal, so no log and no
  // thread, and no lock file, since the page's file system is its own. The page copies the file to
  // lasting storage from the flush hook.
  Browser,
};

struct StoreOptions {
  StoreMode mode = StoreMode::Native;
  // A readable save found there is moved aside to "<path>.before-fresh-<N>" (and the notice says
  // where) while the lock is held, so no other game can open it in between.
  bool fresh = false;
  // Called with the save's path whenever the file on disk changed and is whole: after every commit
  // that wrote something, and once at the end of an opening that created, replaced or converted it.
  // What it throws goes to the caller of commit() or openFile(); the commit itself stands.
  std::function<void(const std::string& file)> flushed;
};

// The player's progress: typed keys read from an in-memory cache, written back to a SQLite save once
// per frame. Not thread-safe; the game loop owns it.
class ProgressStore {
 public:
  static std::unique_ptr<ProgressStore> inMemory();
  // Opens (creates) the save at path, creating missing parent folders. A save that cannot be read is
  // moved aside with its -wal/-shm to "<path>.unreadable-<N>", and a write-ahead log that belongs to
  // another save to "<path>-wal.foreign-<N>"; `notice` (or stderr when null) is told what went where,
  // one line each, and a fresh save starts. Throws StoreError when another running game holds the
  // save (under any name: the lock is the file's, so a hard link is the same save), or the file or
  // one of its companions cannot be used at all (a folder, a device, no permission).
  static std::unique_ptr<ProgressStore> openFile(const std::string& path, const StoreOptions& options,
                                                 std::string* notice = nullptr);
  static std::unique_ptr<ProgressStore> openFile(const std::string& path, std::string* notice = nullptr,
                                                 bool fresh = false);
  // Renames a save that is not open, with its -wal, -shm and -journal files, to the first free
  // "FILE.LABEL-N" and returns that name. Throws StoreError when a rename fails.
  static std::string moveAside(const std::string& file, const std::string& label);
  // Every file a save at path may be kept in beside the save itself (its log, shared memory, journal
  // and lock file), under the name the store uses: a place nothing else may write to.
  static std::vector<std::string> companionFiles(const std::string& path);

  ~ProgressStore();
  ProgressStore(const ProgressStore&) = delete;
  ProgressStore& operator=(const ProgressStore&) = delete;

  int getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  // No copy; the reference stays valid for the store's life and shows the key's latest string value.
  const std::string& getStringRef(std::string_view key) const;
  bool hasKey(std::string_view key) const;

  void setInt(std::string_view key, int v);
  // Adds to an integer key and returns the new value, saturating at the int range instead of
  // wrapping: balances and counts grow by additions, and a wrapped balance would turn negative.
  int addInt(std::string_view key, int delta);
  void setFloat(std::string_view key, float v);
  void setString(std::string_view key, std::string_view v);

  // End of frame: every write since the last commit goes to disk in one transaction. On failure the
  // writes stay pending (a later commit retries them) and StoreError carries SQLite's message.
  // Returns false when the writes were left for the next commit instead: only frames committed back
  // to back, far faster than the disk flushes the background checkpoint needs, ever meet that.
  bool commit();
  // Scene loads: folds the write-ahead log into the save at once. Between loads a thread of the
  // store's own does it in the background, so the log stays small however long a scene writes.
  void maintenance();
  // Frame commits that found the background checkpoint holding the log for a pass and went with the
  // next frame's instead (only frames committed back to back, far faster than the disk, meet it).
  uint64_t deferredCommits() const;
  // Commit, checkpoint and release the save for other games. Safe to call twice.
  void close();

  std::vector<PrefEntry> entries() const;
  const std::string& path() const { return path_; }

 private:
  struct Value {
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0;
    std::string s;
    bool dirty = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view k) const noexcept { return std::hash<std::string_view>{}(k); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  ProgressStore() = default;
  const Value* find(std::string_view key) const;
  Value& claim(Map::iterator it, std::string_view key);
  void markDirty(Map::value_type& kv);
  void openDb(const std::string& file);
  void loadRows();
  void stampFile(const std::string& file);
  void releaseDb() noexcept;
  void lockPath(const std::string& path);
  void lockIdentity(const std::string& path);
  void unlockIdentity() noexcept;
  void setAsideForeignLog(const std::string& file, std::string& notices);
  void flushed() const;

  std::string path_;      // as given
  std::string realPath_;  // symlinks resolved, so two names of one save share one lock
  StoreMode mode_ = StoreMode::Native;
  std::function<void(const std::string&)> flushed_;
  Map values_;
  // Map nodes never move and keys are never deleted, so pointers into the map stay valid.
  std::vector<Map::value_type*> pending_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* end_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  // Rewrites the stamp, so that the log carries the save's first page and can be told to be this
  // save's: in the transaction that starts a log.
  sqlite3_stmt* stamp_ = nullptr;
  bool stampNext_ = true;
  int lockFd_ = -1;      // the lock file beside the path: covers the moments the save is renamed
  int identityFd_ = -1;  // the save file itself, whatever name it was opened by
  std::uint64_t identityDev_ = 0, identityIno_ = 0;
  bool closed_ = false;
  struct Checkpointer;
  std::unique_ptr<Checkpointer> checkpointer_;
  // Commits in a row that a log past its hard limit may hold back before one goes in anyway.
  static constexpr int kMostOverLimitInRow = 30;
  int overLimitInRow_ = 0;
  void startCheckpointer();
  void stopCheckpointer() noexcept;
};

}  // namespace rl
