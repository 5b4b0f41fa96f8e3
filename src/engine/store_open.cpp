// Opening a save: locks, checks of what lies beside it, moving aside what cannot be used.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <utility>

#include "engine/store_internal.h"

namespace fs = std::filesystem;

namespace rl {

namespace store_detail {

namespace {

bool damaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

void failOpen(sqlite3* db, int rc, const std::string& file) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (damaged(rc)) throw Unreadable{msg};
  throw StoreError("cannot open save " + file + ": " + msg);
}

Query::Query(sqlite3* db, const char* sql, const std::string& file) : db_(db), file_(file) {
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  if (rc != SQLITE_OK) failOpen(db, rc, file);
}

bool Query::next() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  failOpen(db_, rc, file_);
}

std::string Query::text(int col) const {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  return p ? std::string(p, sqlite3_column_bytes(stmt_, col)) : std::string();
}

void exec(sqlite3* db, const char* sql, const std::string& file) {
  Query q(db, sql, file);
  while (q.next()) {
  }
}

bool existsPath(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace store_detail

using namespace store_detail;

namespace {

void tell(std::string& notices, const std::string& msg) {
  if (!notices.empty()) notices += "\n";
  notices += msg;
}

const char* kindOf(fs::file_type t) {
  switch (t) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::fifo:
      return "a pipe";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

// SQLite would take a device or a folder for the save or its log and fail at the first write with
// "disk I/O error" or "unable to open database file": say which file and what it is instead.
void refuseOddFiles(const std::string& given, const std::string& file) {
  std::error_code ec;
  const fs::file_type t = fs::status(file, ec).type();
  if (!ec && t != fs::file_type::regular && t != fs::file_type::not_found)
    throw StoreError("save " + given + " is " + kindOf(t) + ", not a file");
  const std::pair<const char*, const char*> beside[] = {
      {"-wal", "log"}, {"-shm", "shared memory"}, {"-journal", "journal"}};
  for (const auto& [suffix, what] : beside) {
    const fs::file_type ct = fs::status(file + suffix, ec).type();
    if (!ec && ct != fs::file_type::regular && ct != fs::file_type::not_found) {
      throw StoreError("cannot open save " + given + ": " + file + suffix + " (the save's " + what + ") is " +
                       kindOf(ct) + ", not a file; move it away");
    }
  }
}

// The saves this process holds, by file identity. Opening and closing a second descriptor of a file
// drops every lock SQLite holds on it in this process, so a second name of a save open here is
// refused before any descriptor of it is opened.
std::mutex heldMutex;
std::set<std::pair<std::uint64_t, std::uint64_t>> heldHere;

}  // namespace

std::vector<std::string> ProgressStore::companionFiles(const std::string& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  const std::string file = ec ? path : real.string();
  std::vector<std::string> out;
  for (const char* c : kCompanions) out.push_back(file + c);
  out.push_back(file + ".lock");
  return out;
}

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

void ProgressStore::lockPath(const std::string& given) {
  std::string lockFile = realPath_ + ".lock";
  lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    throw StoreError("cannot create lock file " + lockFile + " for save " + given + ": " +
                     std::strerror(errno));
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EWOULDBLOCK) throw StoreError("save " + given + " is in use by another running game");
    throw StoreError("cannot lock save " + given + " (" + lockFile + "): " + std::strerror(err));
  }
}

// The lock file covers the name; this covers the file, so a second name of it (a hard link) finds it
// held. SQLite's own locks are of another kind (fcntl) and never meet this one.
void ProgressStore::lockIdentity(const std::string& given) {
  struct stat st {};
  if (::stat(realPath_.c_str(), &st) != 0) {
    if (errno == ENOENT) return;  // created by the opening: a new file no other name can reach yet
    throw StoreError("cannot open save " + given + ": " + std::strerror(errno));
  }
  const std::pair<std::uint64_t, std::uint64_t> id{st.st_dev, st.st_ino};
  if (identityFd_ >= 0 && id == std::pair{identityDev_, identityIno_}) return;
  std::lock_guard lk(heldMutex);
  if (heldHere.count(id)) throw StoreError("save " + given + " is in use by another running game");
  const int fd = ::open(realPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw StoreError("cannot open save " + given + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      throw StoreError("save " + given + " is in use by another running game (under another name)");
    }
    throw StoreError("cannot lock save " + given + ": " + std::strerror(err));
  }
  identityFd_ = fd;
  identityDev_ = id.first;
  identityIno_ = id.second;
  heldHere.insert(id);
}

// Only once SQLite has let go of the file: closing a descriptor of it drops SQLite's locks too.
void ProgressStore::unlockIdentity() noexcept {
  if (identityFd_ < 0) return;
  ::close(identityFd_);
  identityFd_ = -1;
  std::lock_guard lk(heldMutex);
  heldHere.erase({identityDev_, identityIno_});
}

void ProgressStore::setAsideForeignLog(const std::string& file, std::string& notices) {
  const std::string log = file + "-wal";
  if (!existsPath(log)) return;
  const LogStamp stamp = readLogStamp(log);
  if (!stamp.committed) return;  // nothing in it would be replayed
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  // A log beside no save at all would be thrown away by SQLite without a word.
  const bool noSave = ec || size == 0;
  const std::optional<std::uint32_t> fileStamp = readFileStamp(file);
  if (!noSave && !fileStamp) return;  // not a database: it goes aside whole, log and all, as unreadable
  // A log without the first page cannot be told apart (a log of an older game): it is replayed.
  if (!noSave && !(stamp.hasHeader && stamp.stamp != *fileStamp)) return;
  std::string target;
  for (int n = 1;; ++n) {
    target = log + ".foreign-" + std::to_string(n);
    if (!existsPath(target)) break;
  }
  fs::rename(log, target, ec);
  if (ec) {
    throw StoreError("cannot move " + log + " (a log not of save " + file + ") to " + target + ": " +
                     ec.message());
  }
  tell(notices, "The log file beside save " + file +
                    " was written for another save (or another copy of it), so it was not applied; it was "
                    "moved to " +
                    target + ".");
}

std::unique_ptr<ProgressStore> ProgressStore::openFile(const std::string& path, std::string* notice,
                                                       bool fresh) {
  StoreOptions options;
  options.fresh = fresh;
  return openFile(path, options, notice);
}

std::unique_ptr<ProgressStore> ProgressStore::openFile(const std::string& path, const StoreOptions& options,
                                                       std::string* notice) {
  if (path.empty()) throw StoreError("save path is empty");
  std::unique_ptr<ProgressStore> store(new ProgressStore());
  store->path_ = path;
  store->mode_ = options.mode;
  const bool browser = options.mode == StoreMode::Browser;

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
  refuseOddFiles(path, file);

  if (!browser) {
    store->lockPath(path);
    store->lockIdentity(path);
  }

  std::string notices;
  const bool found = existsPath(file);
  try {
    store->setAsideForeignLog(file, notices);
    store->openDb(file);
    if (options.fresh && found) {
      // An unreadable save went aside above; a readable one goes now, its log with it.
      store->releaseDb();
      store->unlockIdentity();
      store->values_.clear();
      const std::string moved = moveAside(file, "before-fresh");
      tell(notices, "Your old save was moved to " + moved + "; starting from an empty one.");
      store->openDb(file);
    }
  } catch (const Unreadable& u) {
    store->releaseDb();
    store->unlockIdentity();
    store->values_.clear();
    std::string moved = moveAside(file, "unreadable");
    tell(notices, "save " + file + " could not be read (" + u.reason + "); it was moved to " + moved +
                      " and a fresh save was started");
    try {
      store->openDb(file);
    } catch (const Unreadable& again) {
      throw StoreError("cannot start a fresh save at " + file + ": " + again.reason);
    }
  }
  if (!browser) store->lockIdentity(path);
  if (notice) {
    *notice = notices;
  } else if (!notices.empty()) {
    std::fprintf(stderr, "%s\n", notices.c_str());
  }
  store->startCheckpointer();
  store->flushed_ = options.flushed;
  // Opening always writes (a new stamp, a new save, a journal instead of a log).
  store->flushed();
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
  // One process, no shared memory: a save brought over from a game's log mode reads all the same.
  if (mode_ == StoreMode::Browser) exec(db_, "PRAGMA locking_mode=EXCLUSIVE", file);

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
  stampFile(file);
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
  Query journal(db_, "PRAGMA journal_mode", file);
  if (journal.next() && journal.text(0) == "wal") {
    Query current(db_, "PRAGMA user_version", file);
    const long long stamp = current.next() ? sqlite3_column_int64(current.get(), 0) : 0;
    prepare(("PRAGMA user_version=" + std::to_string(stamp)).c_str(), &stamp_);
  }
}

// Each opening gives the save a new stamp, written to the file itself before any log is kept; the
// transaction that starts a log carries it (see commit), so a log left beside a save it was not
// written for (another save's, or a later session's beside a restored older copy) shows another
// stamp and is set aside unread.
void ProgressStore::stampFile(const std::string& file) {
  if (mode_ == StoreMode::Browser) {
    exec(db_, "PRAGMA journal_mode=DELETE", file);
    return;
  }
  // Folds a log of this save into the file. An outside reader holding the save keeps the log: the
  // stamp then stays as it is, and the log's transactions carry that one.
  if (sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    Query mode(db_, "PRAGMA journal_mode", file);
    if (mode.next() && mode.text(0) == "delete") {
      Query current(db_, "PRAGMA user_version", file);
      const std::uint32_t old = current.next() ? std::uint32_t(sqlite3_column_int64(current.get(), 0)) : 0;
      std::random_device rd;
      std::uint32_t stamp = 0;
      while (stamp == 0 || stamp == old) stamp = rd() & 0x7fffffff;
      exec(db_, ("PRAGMA user_version=" + std::to_string(stamp)).c_str(), file);
    }
  }
  // A file system without shared memory keeps the rollback journal: slower commits, equally safe.
  Query mode(db_, "PRAGMA journal_mode=WAL", file);
  while (mode.next()) {
  }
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
  for (sqlite3_stmt** s : {&upsert_, &begin_, &end_, &rollback_, &stamp_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace rl
