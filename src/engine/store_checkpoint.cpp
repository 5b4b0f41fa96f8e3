#include "engine/store_internal.h"

namespace rl {

using store_detail::Query;

void ProgressStore::Checkpointer::pass() {
  int inLog = -1, folded = -1;
  if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &inLog, &folded) == SQLITE_OK &&
      inLog == folded)
    logFrames.store(0);  // caught up: the next commit starts the log over
}

// With the game's commits held off nothing is appended meanwhile, so the pass catches up and the
// next commit starts the log over. A commit never waits for this lock: it is tried, and a frame
// that finds it taken leaves its writes for the next.
void ProgressStore::Checkpointer::heldPass() {
  std::lock_guard lk(commitLock);
  pass();
}

void ProgressStore::Checkpointer::run() {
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

void ProgressStore::Checkpointer::ask() {
  {
    std::lock_guard lk(m);
    wanted = true;
  }
  cv.notify_one();
}

void ProgressStore::startCheckpointer() {
  if (mode_ == StoreMode::Browser) return;  // a page has no threads: the journal needs none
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

}  // namespace rl
