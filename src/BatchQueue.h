// Handing batches of work from one thread to another: a fixed set of batches goes round, filled
// by the producer and emptied by the consumer, so that neither allocates per batch and the
// producer never runs more than the set ahead.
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
  explicit TBatchQueue(std::size_t batches) {
    for (std::size_t k = 0; k < batches; ++k) {
      all_.push_back(std::make_unique<T>());
      empty_.push_back(all_.back().get());
    }
  }

  // Producer: a batch to fill (as the consumer left it), waiting while every batch is in use;
  // nullptr once stopped.
  T* Empty() {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return stopped_ || !empty_.empty(); });
    if (stopped_) return nullptr;
    T* b = empty_.front();
    empty_.pop_front();
    return b;
  }
  // Producer: hands a filled batch over.
  void Filled(T* b) {
    {
      std::lock_guard lock(m_);
      filled_.push_back(b);
    }
    changed_.notify_all();
  }
  // Producer: there will be no more batches.
  void Finish() {
    {
      std::lock_guard lock(m_);
      finished_ = true;
    }
    changed_.notify_all();
  }

  // Consumer: the next filled batch, in the order they were filled, waiting for it; nullptr once
  // all are taken and the producer has finished, or once stopped.
  T* Next() {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return stopped_ || !filled_.empty() || finished_; });
    if (stopped_ || filled_.empty()) return nullptr;
    T* b = filled_.front();
    filled_.pop_front();
    return b;
  }
  // Consumer: gives an emptied batch back.
  void Done(T* b) {
    {
      std::lock_guard lock(m_);
      empty_.push_back(b);
    }
    changed_.notify_all();
  }

  // Either side: stops the other; every waiting call returns nullptr.
  void Stop() {
    {
      std::lock_guard lock(m_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::vector<std::unique_ptr<T>> all_;
  std::mutex m_;
  std::condition_variable changed_;
  std::deque<T*> empty_, filled_;
  bool finished_ = false, stopped_ = false;
};
