#include "engine/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace rl {

namespace {

// Raised while reading an existing save: the file is not ours or is damaged, so it goes aside. Every
// other failure (permissions, I/O, full disk) is a StoreError: the save may be fine and must stay put.
struct Unreadable {
  std::string reason;
};

bool damaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void failOpen(sqlite3* db, int rc, const std::string& file) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (damaged(rc)) throw Unreadable{msg};
  throw StoreError("cannot open save " + file + ": " + msg);
}

// A statement that finalizes itself; used only while opening, where the code path is not hot.
class Query {
 public:
  Query(sqlite3* db, const char* sql, const std::string& file) : db_(db), file_(file) {
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    if (rc != SQLITE_OK) failOpen(db, rc, file);
  }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  bool next() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    failOpen(db_, rc, file_);
  }
  sqlite3_stmt* get() const { return stmt_; }
  std::string text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
  }

 private:
  sqlite3* db_;
  const std::string& file_;
  sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql, const std::string& file) {
  Query q(db, sql, file);
  while (q.next()) {
  }
}

bool existsPath(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The companions travel with the main file: a -wal left behind would be replayed into the fresh save.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

std::string ProgressStore::moveAside(const std::string& file, const std::string& label) {
  std::string target;
  for (int n = 1;; ++n) {
    target = file + "." + label + "-" + std::to_string(n);
    bool taken = existsPath(target);
    for (const char* c : kCompanions) taken = taken || existsPath(target + c);
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) throw StoreError("cannot move save " + file + " to " + target + ": " + ec.message());
  for (const char* c : kCompanions) {
    if (!existsPath(file + c)) continue;
    fs::rename(file + c, target + c, ec);
    if (ec) {
      throw StoreError("cannot move " + file + c + " (belonging to save " + file + ") to " + target + c +
                       ": " + ec.message());
    }
  }
  return target;
}

namespace {

const std::string& emptyString() {
  static const std::string s;
  return s;
}

constexpr int kTypeInt = 0, kTypeFloat = 1, kTypeString = 2;

}  // namespace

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

  void pass() {
    int inLog = -1, folded = -1;
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &inLog, &folded) == SQLITE_OK &&
        inLog == folded)
      logFrames.store(0);  // caught up: the next commit starts the log over
  }

  // With the game's commits held off nothing is appended meanwhile, so the pass catches up and the
  // next commit starts the log over. A commit never waits for this lock: it is tried, and a frame
  // that finds it taken leaves its writes for the next.
  void heldPass() {
    std::lock_guard lk(commitLock);
    pass();
  }

  void run() {
    // Failures of a pass lose nothing: the log keeps the frames, and a later pass, the next scene
    // load or quitting folds them in.
    auto lastPass = std::chrono::steady_clock::now();
    for (;;) {
      {
        std::unique_lock lk(m);
        cv.wait(lk, [&] { return wanted || stop; });
        if (stop) return;
        wanted = false;
      }
      // A log refilled this fast comes from frames committed back to back: a pass beside them
      // would never catch up, so it holds them off. At a game's pace it lets them on.
      if (std::chrono::steady_clock::now() - lastPass < kBackToBack) {
        heldPass();
      } else {
        pass();
        if (logFrames.load() >= kHighWater) heldPass();
      }
      lastPass = std::chrono::steady_clock::now();
    }
  }
  void ask() {
    {
      std::lock_guard lk(m);
      wanted = true;
    }
    cv.notify_one();
  }
};

void ProgressStore::startCheckpointer() {
  {
    Query mode(db_, "PRAGMA journal_mode", realPath_);
    if (!mode.next() || mode.text(0) != "wal") return;  // a rollback journal has no log to fold
  }
  auto c = std::make_unique<Checkpointer>();
  if (sqlite3_open_v2(realPath_.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // Without it the log is still folded at scene loads and quit, as it always was.
    sqlite3_close_v2(c->db);
    return;
  }
  sqlite3_db_config(c->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_exec(c->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  checkpointer_ = std::move(c);
  sqlite3_wal_hook(
      db_,
      [](void* arg, sqlite3*, const char*, int frames) {
        auto* ck = static_cast<Checkpointer*>(arg);
        ck->logFrames.store(frames);
        if (frames >= Checkpointer::kPassFrames) ck->ask();
        return SQLITE_OK;
      },
      checkpointer_.get());
  checkpointer_->thread = std::thread([ck = checkpointer_.get()] { ck->run(); });
}

uint64_t ProgressStore::deferredCommits() const {
  return checkpointer_ ? checkpointer_->deferred.load() : 0;
}

void ProgressStore::stopCheckpointer() noexcept {
  if (!checkpointer_) return;
  if (db_) sqlite3_wal_hook(db_, nullptr, nullptr);
  {
    std::lock_guard lk(checkpointer_->m);
    checkpointer_->stop = true;
  }
  checkpointer_->cv.notify_one();
  if (checkpointer_->thread.joinable()) checkpointer_->thread.join();
  sqlite3_close_v2(checkpointer_->db);
  checkpointer_.reset();
}

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore());
}

std::unique_ptr<ProgressStore> ProgressStore::openFile(const std::string& path, std::string* notice,
                                                       bool fresh) {
  if (path.empty()) throw StoreError("save path is empty");
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  store->path_ = path;

  fs::path p(path);
  std::error_code ec;
  if (p.has_parent_path()) {
    fs::create_directories(p.parent_path(), ec);
    if (ec) {
      throw StoreError("cannot create folder " + p.parent_path().string() + " for save " + path + ": " +
                       ec.message());
    }
  }
  fs::path real = fs::weakly_canonical(p, ec);
  store->realPath_ = ec ? path : real.string();
  const std::string& file = store->realPath_;
  if (fs::is_directory(file, ec)) throw StoreError("save " + path + " is a folder, not a file");

  std::string lockPath = file + ".lock";
  store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (store->lockFd_ < 0) {
    throw StoreError("cannot create lock file " + lockPath + " for save " + path + ": " +
                     std::strerror(errno));
  }
  if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EWOULDBLOCK) throw StoreError("save " + path + " is in use by another running game");
    throw StoreError("cannot lock save " + path + " (" + lockPath + "): " + std::strerror(err));
  }

  const bool found = existsPath(file);
  try {
    store->openDb(file);
    if (fresh && found) {
      // An unreadable save went aside above; a readable one goes now, its log with it.
      store->releaseDb();
      store->values_.clear();
      const std::string moved = moveAside(file, "before-fresh");
      const std::string msg = "Your old save was moved to " + moved + "; starting from an empty one.";
      if (notice)
        *notice = msg;
      else
        std::fprintf(stderr, "%s\n", msg.c_str());
      store->openDb(file);
    }
  } catch (const Unreadable& u) {
    store->releaseDb();
    store->values_.clear();
    std::string moved = moveAside(file, "unreadable");
    std::string msg = "save " + file + " could not be read (" + u.reason + "); it was moved to " + moved +
                      " and a fresh save was started";
    if (notice) {
      *notice = msg;
    } else {
      std::fprintf(stderr, "%s\n", msg.c_str());
    }
    try {
      store->openDb(file);
    } catch (const Unreadable& again) {
      throw StoreError("cannot start a fresh save at " + file + ": " + again.reason);
    }
  }
  store->startCheckpointer();
  return store;
}

void ProgressStore::openDb(const std::string& file) {
  int rc = sqlite3_open_v2(file.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) failOpen(db_, rc, file);
  sqlite3_extended_result_codes(db_, 1);
  // Closing the last connection would fold the log into the main file and delete it: not while the
  // file may still prove unreadable and be moved aside as found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // SQLite quietly falls back to read-only; the game would then lose every write at the first commit.
  if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError("save " + file + " is read-only");

  // Check before the first write, so that a foreign or damaged file is left exactly as it was found.
  {
    Query check(db_, "PRAGMA quick_check", file);
    if (check.next()) {
      std::string first = check.text(0);
      if (first != "ok") throw Unreadable{"integrity check failed: " + first};
    }
  }
  int objects = 0;
  bool hasPrefs = false;
  {
    Query schema(db_, "SELECT type, name FROM sqlite_schema", file);
    while (schema.next()) {
      ++objects;
      if (schema.text(0) == "table" && schema.text(1) == "prefs") hasPrefs = true;
    }
  }
  if (objects > 0) {
    // Anything beyond our one table (a trigger above all) is not a save of ours.
    if (!hasPrefs || objects != 1) throw Unreadable{"it holds tables other than the progress table"};
    Query info(db_, "PRAGMA table_info(prefs)", file);
    std::vector<std::string> cols;
    bool keyIsPk = false;
    while (info.next()) {
      cols.push_back(info.text(1));
      if (cols.back() == "key" && sqlite3_column_int(info.get(), 5) == 1) keyIsPk = true;
    }
    if (cols != std::vector<std::string>{"key", "type", "value"} || !keyIsPk) {
      throw Unreadable{"the progress table has the wrong columns"};
    }
    loadRows();
  }

  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  {
    Query mode(db_, "PRAGMA journal_mode=WAL", file);
    // A file system without shared memory keeps the rollback journal: slower commits, equally safe.
    while (mode.next()) {
    }
  }
  exec(db_, "PRAGMA synchronous=NORMAL", file);
  sqlite3_wal_autocheckpoint(db_, 0);
  if (objects == 0) {
    exec(db_, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
         file);
  }

  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    int prc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (prc != SQLITE_OK) failOpen(db_, prc, file);
  };
  prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert_);
  prepare("BEGIN IMMEDIATE", &begin_);
  prepare("COMMIT", &end_);
  prepare("ROLLBACK", &rollback_);
}

void ProgressStore::loadRows() {
  Query rows(db_, "SELECT key, type, value FROM prefs", realPath_);
  sqlite3_stmt* s = rows.get();
  while (rows.next()) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) throw Unreadable{"a key is not text"};
    std::string key = rows.text(0);
    int kind = sqlite3_column_type(s, 2);
    int type = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : -1;
    Value v;
    bool ok = false;
    if (type == kTypeInt && kind == SQLITE_INTEGER) {
      sqlite3_int64 n = sqlite3_column_int64(s, 2);
      ok = n >= INT_MIN && n <= INT_MAX;
      v.type = PrefType::Int;
      v.i = static_cast<int>(n);
    } else if (type == kTypeFloat &&
               (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER || kind == SQLITE_NULL)) {
      // SQLite stores a NaN as NULL.
      ok = true;
      v.type = PrefType::Float;
      v.f = kind == SQLITE_NULL ? NAN : static_cast<float>(sqlite3_column_double(s, 2));
    } else if (type == kTypeString && kind == SQLITE_TEXT) {
      ok = true;
      v.type = PrefType::String;
      v.s = rows.text(2);
    }
    if (!ok) throw Unreadable{"key \"" + key + "\" has a malformed value"};
    values_.insert_or_assign(std::move(key), std::move(v));
  }
}

void ProgressStore::releaseDb() noexcept {
  stopCheckpointer();
  for (sqlite3_stmt** s : {&upsert_, &begin_, &end_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

ProgressStore::~ProgressStore() {
  try {
    close();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

const ProgressStore::Value* ProgressStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int ProgressStore::getInt(std::string_view key) const {
  const Value* v = find(key);
  return v && v->type == PrefType::Int ? v->i : 0;
}

float ProgressStore::getFloat(std::string_view key) const {
  const Value* v = find(key);
  return v && v->type == PrefType::Float ? v->f : 0.0f;
}

std::string ProgressStore::getString(std::string_view key) const {
  return getStringRef(key);
}

const std::string& ProgressStore::getStringRef(std::string_view key) const {
  const Value* v = find(key);
  return v && v->type == PrefType::String ? v->s : emptyString();
}

bool ProgressStore::hasKey(std::string_view key) const {
  return find(key) != nullptr;
}

ProgressStore::Value& ProgressStore::claim(Map::iterator it, std::string_view key) {
  if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
  markDirty(*it);
  return it->second;
}

void ProgressStore::markDirty(Map::value_type& kv) {
  if (kv.second.dirty) return;
  kv.second.dirty = true;
  pending_.push_back(&kv);
}

// Writing a key's current value changes nothing, so it does not make the next commit do work.
int ProgressStore::addInt(std::string_view key, int delta) {
  const std::int64_t sum = std::int64_t(getInt(key)) + delta;
  const int v =
      int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  setInt(key, v);
  return v;
}

void ProgressStore::setInt(std::string_view key, int v) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second.type == PrefType::Int && it->second.i == v) return;
  Value& x = claim(it, key);
  x.type = PrefType::Int;
  x.i = v;
  x.s.clear();
}

void ProgressStore::setFloat(std::string_view key, float v) {
  auto it = values_.find(key);
  // Bitwise, so that -0 replaces 0 and a NaN is not written again every frame.
  if (it != values_.end() && it->second.type == PrefType::Float &&
      std::bit_cast<std::uint32_t>(it->second.f) == std::bit_cast<std::uint32_t>(v)) {
    return;
  }
  Value& x = claim(it, key);
  x.type = PrefType::Float;
  x.f = v;
  x.s.clear();
}

void ProgressStore::setString(std::string_view key, std::string_view v) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second.type == PrefType::String && it->second.s == v) return;
  Value& x = claim(it, key);
  x.type = PrefType::String;
  x.s.assign(v);
}

bool ProgressStore::commit() {
  if (pending_.empty()) return true;
  if (!db_) {
    if (!path_.empty()) {
      throw StoreError("save " + path_ + " is closed; " + std::to_string(pending_.size()) +
                       " changed keys were not saved");
    }
  } else {
    auto fail = [&](const char* what) {
      std::string msg = "cannot save progress to " + path_ + " (" + what + "): " + sqlite3_errmsg(db_);
      sqlite3_reset(upsert_);
      if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
      }
      throw StoreError(msg);
    };
    // The background checkpoint may be holding commits off for one pass: these go with the next frame.
    // So may a log that has outgrown every pass, while the thread behind is asked again; but not for
    // long: should the log never be folded (a reader holding the save, a checkpoint that keeps
    // failing), every few frames a commit goes in all the same, since a longer log is better than
    // progress left unsaved.
    std::unique_lock<std::mutex> held;
    if (checkpointer_) {
      held = std::unique_lock(checkpointer_->commitLock, std::try_to_lock);
      if (!held.owns_lock()) {
        ++checkpointer_->deferred;
        return false;
      }
      if (checkpointer_->logFrames.load() >= Checkpointer::kHardLimit &&
          ++overLimitInRow_ <= kMostOverLimitInRow) {
        ++checkpointer_->deferred;
        checkpointer_->ask();
        return false;
      }
      overLimitInRow_ = 0;
    }
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc != SQLITE_DONE) fail("begin");
    for (const Map::value_type* kv : pending_) {
      const std::string& key = kv->first;
      const Value& v = kv->second;
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      switch (v.type) {
        case PrefType::Int:
          sqlite3_bind_int(upsert_, 2, kTypeInt);
          sqlite3_bind_int(upsert_, 3, v.i);
          break;
        case PrefType::Float:
          sqlite3_bind_int(upsert_, 2, kTypeFloat);
          sqlite3_bind_double(upsert_, 3, v.f);
          break;
        case PrefType::String:
          sqlite3_bind_int(upsert_, 2, kTypeString);
          sqlite3_bind_text64(upsert_, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8);
          break;
      }
      rc = sqlite3_step(upsert_);
      if (rc != SQLITE_DONE) fail("write");
      sqlite3_reset(upsert_);
    }
    rc = sqlite3_step(end_);
    sqlite3_reset(end_);
    if (rc != SQLITE_DONE) fail("commit");
  }
  for (Map::value_type* kv : pending_) kv->second.dirty = false;
  pending_.clear();
  return true;
}

void ProgressStore::maintenance() {
  if (!db_) return;
  // Restart rather than truncate: the next frame then reuses the log's blocks instead of growing the
  // file again, which doubled that frame's commit time. Closing deletes the log anyway.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  // Busy only means a reader outside the game holds the log; the next scene load tries again.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    throw StoreError("cannot checkpoint save " + path_ + ": " + sqlite3_errmsg(db_));
  }
}

void ProgressStore::close() {
  if (closed_) return;
  std::exception_ptr err;
  stopCheckpointer();
  try {
    commit();
    maintenance();
  } catch (...) {
    err = std::current_exception();
  }
  if (!path_.empty()) {
    closed_ = true;
    releaseDb();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the flock
    lockFd_ = -1;
  }
  if (err) std::rethrow_exception(err);
}

std::vector<PrefEntry> ProgressStore::entries() const {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, v] : values_) {
    PrefEntry& e = out.emplace_back();
    e.key = key;
    e.type = v.type;
    if (v.type == PrefType::Int) e.i = v.i;
    if (v.type == PrefType::Float) e.f = v.f;
    if (v.type == PrefType::String) e.s = v.s;
  }
  std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return out;
}

}  // namespace rl
