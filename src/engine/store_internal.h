#pragma once
// Shared by the store's source files only: how a save is opened, and the thread that folds its log.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/store.h"

namespace rl::store_detail {

// Raised while reading an existing save: the file is not ours or is damaged, so it goes aside. Every
// other failure (permissions, I/O, full disk) is a StoreError: the save may be fine and must stay put.
struct Unreadable {
  std::string reason;
};

[[noreturn]] void failOpen(sqlite3* db, int rc, const std::string& file);

// A statement that finalizes itself; used only while opening, where the code path is not hot.
class Query {
 public:
  Query(sqlite3* db, const char* sql, const std::string& file);
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool next();
  sqlite3_stmt* get() const { return stmt_; }
  std::string text(int col) const;

 private:
  sqlite3* db_;
  const std::string& file_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql, const std::string& file);
bool existsPath(const std::filesystem::path& p);

// The companions travel with the main file: a -wal left behind would be replayed into the fresh save.
inline const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// What a write-ahead log beside a save holds, read without SQLite (which would replay it at once).
struct LogStamp {
  bool committed = false;  // it holds at least one whole transaction SQLite would replay
  bool hasHeader = false;  // one of them carries the save's first page, and with it the stamp
  uint32_t stamp = 0;      // the stamp in the latest such page
};
// Reads the log at path; a missing, short or torn log reads as holding nothing.
LogStamp readLogStamp(const std::string& path);
// The stamp in the save's own header; none when the file is short or not a database.
std::optional<uint32_t> readFileStamp(const std::string& path);

constexpr int kTypeInt = 0, kTypeFloat = 1, kTypeString = 2;

}  // namespace rl::store_detail

namespace rl {

// The write-ahead log folded into the save off the frame: a thread with connections of its own runs
// passive checkpoints, which never hold up a frame's commit. The log starts over only once a
// checkpoint has caught up with every commit; frames committed back to back (a script running flat
// out) never leave it the few milliseconds of disk flushes that takes, so past a high-water mark one
// pass holds new commits off. A frame commit that meets it does not wait: its writes stay pending
// and go with the next frame's, whole frames in one transaction.
struct ProgressStore::Checkpointer {
  static constexpr int kPassFrames = 64;  // log frames (pages) that call for a pass: about 256 KB
  static constexpr int kHighWater = 256;  // frames past which a pass holds commits off: about 1 MB
  // Frames past which commits wait for a pass, should this thread not get to run: about 4 MB.
  static constexpr int kHardLimit = 1024;
  static constexpr auto kBackToBack = std::chrono::milliseconds(50);
  sqlite3* db = nullptr;  // runs the checkpoints
  std::mutex commitLock;  // held by each frame commit, and by a pass that must catch up
  std::thread thread;
  std::mutex m;
  std::condition_variable cv;
  bool wanted = false;
  bool stop = false;
  std::atomic<int> logFrames{0};      // frames in the log after the game's latest commit
  std::atomic<uint64_t> deferred{0};  // frame commits that went with a later frame

  void pass();
  void heldPass();
  void run();
  void ask();
};

}  // namespace rl
