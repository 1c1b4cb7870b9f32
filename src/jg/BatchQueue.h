// Handing batches of work along a line of threads: a fixed set of batches goes round the stages,
// each stage one thread that takes the batches in the order the stage before passed them on; the
// last stage gives them back to the first, empty. No stage allocates per batch, and the first
// never runs more than the set ahead of the last.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

template <class T>
class TBatchQueue {
 public:
  // `batches` batches, all waiting for stage 0, of `stages` stages (at least two).
  TBatchQueue(std::size_t batches, int stages) : ready_(stages), finished_(stages, false) {
    for (std::size_t k = 0; k < batches; ++k) {
      all_.push_back(std::make_unique<T>());
      ready_[0].push_back(all_.back().get());
    }
  }

  // The next batch for `stage`, waiting for it; nullptr once stopped, or once the stage before
  // has finished and every batch it passed on is taken. Stage 0 gets the batches as the last
  // stage left them.
  T* Take(int stage) {
    std::unique_lock lock(m_);
    std::deque<T*>& ready = ready_[stage];
    changed_.wait(lock, [&] { return stopped_ || !ready.empty() || finished_[stage]; });
    if (stopped_ || ready.empty()) return nullptr;
    T* b = ready.front();
    ready.pop_front();
    return b;
  }
  // Hands a batch from `stage` to the next one (from the last back to stage 0).
  void Pass(int stage, T* b) {
    {
      std::lock_guard lock(m_);
      ready_[Next(stage)].push_back(b);
    }
    changed_.notify_all();
  }
  // `stage` passes on no more batches.
  void Finish(int stage) {
    {
      std::lock_guard lock(m_);
      finished_[Next(stage)] = true;
    }
    changed_.notify_all();
  }

  // Any stage: stops all the others; every waiting call returns nullptr.
  void Stop() {
    {
      std::lock_guard lock(m_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::size_t Next(int stage) const {
    return (static_cast<std::size_t>(stage) + 1) % ready_.size();
  }

  std::vector<std::unique_ptr<T>> all_;
  std::mutex m_;
  std::condition_variable changed_;
  std::vector<std::deque<T*>> ready_;  // the batches waiting for each stage
  std::vector<bool> finished_;         // the stage before has finished
  bool stopped_ = false;
};
