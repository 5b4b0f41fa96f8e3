#include "engine/store.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>

#include "engine/store_internal.h"

namespace rl {

using namespace store_detail;

namespace {

const std::string& emptyString() {
  static const std::string s;
  return s;
}

}  // namespace

std::unique_ptr<ProgressStore> ProgressStore::inMemory() {
  return std::unique_ptr<ProgressStore>(new ProgressStore());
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
    // The transaction that starts the log over carries the stamp (the checkpoint caught up, or the
    // log was folded at a load). A pass catching up just after this check leaves that log unstamped,
    // which only means it cannot be told apart from a log of another save: it is replayed.
    if (stamp_ && (stampNext_ || (checkpointer_ && checkpointer_->logFrames.load() == 0))) {
      rc = sqlite3_step(stamp_);
      sqlite3_reset(stamp_);
      if (rc != SQLITE_DONE) fail("stamp");
    }
    rc = sqlite3_step(end_);
    sqlite3_reset(end_);
    if (rc != SQLITE_DONE) fail("commit");
    stampNext_ = false;
  }
  for (Map::value_type* kv : pending_) kv->second.dirty = false;
  pending_.clear();
  if (db_) flushed();
  return true;
}

void ProgressStore::flushed() const {
  if (flushed_) flushed_(path_);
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
  if (rc == SQLITE_OK) stampNext_ = true;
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
    unlockIdentity();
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
