// Reading a whole exchange file as fast as the machine allows, each line with the result of the
// record rules: the plain lines of four numbers, most of a file, are read in one pass without
// being split into tokens; a big file gets room in the entity arrays for all of it once a part
// is read, and is read in three stages on three threads where there is more than one processor.
#include "FileReading.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "BatchQueue.h"
#include "DecimalDigits.h"
#include "JwwGaibu.h"
#include "Platform.h"
#include "RecordRules.h"
#include "Tokenizer.h"

namespace {

// Reading a big file, the entity arrays get room for the whole file once a part of it is read,
// by what that part held. Grown by doubling, each array would be copied over and over, and
// every copy leaves memory behind that was touched once and freed: on a 50 MB file a quarter of
// the peak memory and a tenth of the reading time. The room is only reserved, never cleared,
// so an estimate that is too high costs no memory that is used; and it is asked for in large
// pages, which a fresh page fault fills 2 MB at a time (a third of the reading time went to
// the kernel handing out 4 KB pages).
class TArrayPlan {
 public:
  TArrayPlan(TJGdata& jg, platform::Encoding enc, std::uint64_t fileBytes) : jg_(jg) {
    const bool utf16 = enc == platform::Encoding::Utf16LE || enc == platform::Encoding::Utf16BE;
    fileUnits_ = utf16 ? fileBytes / 2 : fileBytes;
    if (fileUnits_ < kSmallestFile) return;  // a small file grows its arrays quickly enough
    planAt_ = fileUnits_ / kSampleParts;
    int k = 0;
    ForEachArray([&](const auto& a, int n) { before_[k++] = Used(a, n); });
  }

  // Counts a line of `units` code units (and its line end); plans once enough of the file is
  // read.
  void LineRead(std::size_t units) {
    if (planAt_ == 0) return;
    readUnits_ += units + 2;
    if (readUnits_ < planAt_) return;
    planAt_ = 0;
    const double rest = static_cast<double>(fileUnits_ - std::min(readUnits_, fileUnits_)) /
                        static_cast<double>(readUnits_);
    int k = 0;
    try {
      ForEachArray([&](auto& a, int n) {
        const std::size_t used = Used(a, n), added = used - std::min(used, before_[k++]);
        if (added == 0) return;
        // A quarter more than the rest of the file is expected to add, in whole thousands as
        // the growth rule sizes the arrays.
        const double want = static_cast<double>(used) + 1.25 * rest * static_cast<double>(added);
        if (want >= static_cast<double>(a.max_size())) return;
        const std::size_t room = (static_cast<std::size_t>(want) + 999) / 1000 * 1000;
        if (room <= a.capacity()) return;
        a.reserve(room);
        platform::PreferLargePages(a.data(), a.capacity() * sizeof(a[0]));
        // The entries the rest of the file is expected to add, without the quarter more.
        const std::size_t expected = std::min(
            a.capacity(), used + static_cast<std::size_t>(rest * static_cast<double>(added)));
        ahead_.push_back(
            {reinterpret_cast<char*>(a.data() + used), (expected - used) * sizeof(a[0])});
      });
    } catch (...) {
      // No memory for the plan: the arrays grow as they would have.
    }
    Populate();
  }

  ~TArrayPlan() {
    if (populator_.joinable()) populator_.join();
  }
  TArrayPlan(const TArrayPlan&) = delete;
  TArrayPlan& operator=(const TArrayPlan&) = delete;

 private:
  static constexpr std::uint64_t kSmallestFile = 4u << 20;  // code units
  static constexpr std::uint64_t kSampleParts = 32;         // plan after the first 1/32

  // The entries of an array in use, as the growth rule counts them.
  template <class T>
  static std::size_t Used(const std::vector<T>& a, int n) {
    return n < 0 || static_cast<std::size_t>(n) > a.size() ? a.size() : static_cast<std::size_t>(n);
  }

  // The order list and the entity arrays.
  template <class F>
  void ForEachArray(F f) {
    f(jg_.EntNo, jg_.EntN);
    ForEachEntityArray(jg_, [&](int, const char*, auto& a, int n) { f(a, n); });
  }

  // Fresh pages cost the thread that first writes them nearly as much as the rest of storing:
  // another thread has them handed out while the file is read. The arrays keep their blocks
  // for that while, as long as the estimate holds; should one outgrow it, the advice on its
  // old block does no harm.
  void Populate() {
    if (ahead_.empty()) return;
    try {
      populator_ = std::thread([this] {
        for (const TRange& r : ahead_) platform::PopulatePages(r.p, r.bytes);
      });
    } catch (const std::system_error&) {
      // No thread: the pages are filled as they are written.
    }
  }

  struct TRange {
    char* p;
    std::size_t bytes;
  };

  TJGdata& jg_;
  std::uint64_t fileUnits_ = 0, readUnits_ = 0;
  std::uint64_t planAt_ = 0;  // units read when the plan is made; 0: no plan (any more)
  std::array<std::size_t, 16> before_{};
  std::vector<TRange> ahead_;  // the parts of the arrays to have populated
  std::thread populator_;
};

// The most common line of a file, four plain numbers, read in one pass over its code units:
// the tokens are cut and their digits gathered as they are met, so that such a line is neither
// copied into tokens nor walked a second time. Only the plain shape is taken: four numbers of an
// optional sign and digits with at most one point, between runs of blanks and tabs, with
// nothing before or behind them, each of which StrToFloatZero reads on its exact short way (by
// the same core, so to the same Double). Anything else is left to the record rules.
bool ReadFourNumbers(std::u16string_view line, double (&v)[4]) {
  const char16_t* p = line.data();
  const char16_t* const end = p + line.size();
  for (int k = 0; k < 4; ++k) {
    if (k > 0) {
      if (p == end || (*p != u' ' && *p != u'\t')) return false;
      do ++p;
      while (p != end && (*p == u' ' || *p == u'\t'));
    }
    const TDecimal d = GatherDecimal(p, end);
    if (d.count == 0 || !ShortDecimalValue(d, 0, v[k])) return false;
  }
  return p == end;
}

// One line into the store: the general way, through its tokens, unless it is a plain line of
// four numbers.
void ReadLine(TJGdata& jg, std::u16string_view line, TLineTokens& t) {
  double v[4];
  if (ReadFourNumbers(line, v)) {
    StoreFourNumbers(jg, v);
    return;
  }
  ReadRecord(jg, line, t);
}

// Lines on their way from the reading thread to the storing one: every line as it is, and the
// numbers of each line of four numbers once they are taken.
struct TCutLine {
  std::size_t units;  // the line's length
  bool fourNumbers;
};

struct TCutLines {
  std::vector<TCutLine> lines;
  std::vector<double> numbers;  // four for each line of four numbers
  std::u16string chars;         // the lines, back to back
  void Clear() {
    lines.clear();
    numbers.clear();
    chars.clear();
  }
  bool Full() const { return lines.size() >= 8192 || chars.size() >= (1u << 18); }
};

// Takes the numbers of the lines of four numbers in a batch.
void TakeFourNumbers(TCutLines& b) {
  const char16_t* chars = b.chars.data();
  for (TCutLine& line : b.lines) {
    double v[4];
    line.fourNumbers = ReadFourNumbers({chars, line.units}, v);
    if (line.fourNumbers) b.numbers.insert(b.numbers.end(), v, v + 4);
    chars += line.units;
  }
}

// Reading a big file on more than one processor, in three stages of a thread each: the calling
// thread reads and decodes the lines, the second takes the numbers of the lines of four numbers,
// the third splits the other lines and stores them all, in the order of the file, exactly as
// ReadLine would one by one. The stages take about a quarter, a third and the rest of the work;
// on two processors the three threads share them.
class TReadAhead {
 public:
  TReadAhead(TJGdata& jg, TArrayPlan* plan) : jg_(jg), plan_(plan) {
    storer_ = std::thread([this] { StoreAll(); });
    try {
      numberer_ = std::thread([this] { NumberAll(); });
    } catch (...) {
      queue_.Stop();
      storer_.join();
      throw;
    }
  }
  ~TReadAhead() {
    queue_.Stop();
    if (numberer_.joinable()) numberer_.join();
    if (storer_.joinable()) storer_.join();
  }
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // Adds one line to the batch being filled. Throws once another thread has stopped.
  void Cut(std::u16string_view line) {
    if (cur_ == nullptr) {
      cur_ = queue_.Take(kRead);
      if (cur_ == nullptr) throw TStopped{};
      cur_->Clear();
    }
    // The line's entry last: should memory run out on the way, the batch holds whole lines.
    cur_->chars.append(line);
    cur_->lines.push_back({line.size(), false});
    if (cur_->Full()) Hand();
  }

  // Hands over the last lines and waits until all are stored: `loaded` as the reading went, or
  // false when numbering or storing failed.
  bool Finish(bool loaded) {
    if (cur_ != nullptr) Hand();
    queue_.Finish(kRead);
    numberer_.join();
    storer_.join();
    return loaded && !failed_;
  }

 private:
  struct TStopped {};
  enum { kRead, kNumber, kStore };

  void Hand() {
    queue_.Pass(kRead, cur_);
    cur_ = nullptr;
  }

  void NumberAll() {
    try {
      while (TCutLines* b = queue_.Take(kNumber)) {
        TakeFourNumbers(*b);
        queue_.Pass(kNumber, b);
      }
      queue_.Finish(kNumber);
    } catch (...) {
      failed_ = true;
      queue_.Stop();
    }
  }

  void StoreAll() {
    try {
      TLineTokens t;
      while (TCutLines* b = queue_.Take(kStore)) {
        const double* v = b->numbers.data();
        const char16_t* chars = b->chars.data();
        for (const TCutLine& line : b->lines) {
          if (line.fourNumbers) {
            StoreFourNumbers(jg_, {v[0], v[1], v[2], v[3]});
            v += 4;
          } else {
            ReadRecord(jg_, {chars, line.units}, t);
          }
          chars += line.units;
          if (plan_ != nullptr) plan_->LineRead(line.units);
        }
        queue_.Pass(kStore, b);
      }
    } catch (...) {
      // Out of memory storing: the reading stops here, as it would on one thread.
      failed_ = true;
      queue_.Stop();
    }
  }

  TJGdata& jg_;
  TArrayPlan* const plan_;
  TBatchQueue<TCutLines> queue_{4, 3};
  TCutLines* cur_ = nullptr;
  std::atomic<bool> failed_{false};
  std::thread storer_, numberer_;
};

// Files from this size on are read on three threads, where there is more than one processor.
constexpr std::uint64_t kReadAheadBytes = 4u << 20;

bool TwoProcessors() {
  static const bool two = std::thread::hardware_concurrency() > 1;
  return two;
}

}  // namespace

bool ReadExchangeFile(TJGdata& jg, const std::u16string& fn, platform::Encoding& enc) {
  try {
    // One token buffer for the whole file, so that reading allocates only for a line longer
    // than all lines before it.
    TLineTokens t;
    std::optional<TArrayPlan> plan;
    std::optional<TReadAhead> ahead;
    auto onSize = [&](std::uint64_t bytes) {
      plan.emplace(jg, enc, bytes);
      if (bytes >= kReadAheadBytes && TwoProcessors()) {
        try {
          ahead.emplace(jg, &*plan);
        } catch (const std::system_error&) {
          // No other thread to be had: read on this one.
        }
      }
    };
    auto onLine = [&](std::u16string_view line) {
      if (ahead) {
        ahead->Cut(line);
        return;
      }
      ReadLine(jg, line, t);
      if (plan) plan->LineRead(line.size());
    };
    const bool loaded = platform::LoadTextFile(fn, enc, platform::LineSink(onLine, onSize));
    return ahead ? ahead->Finish(loaded) : loaded;
  } catch (...) {
    // Out of memory part-way: keep what was read, report the file as not loaded.
    return false;
  }
}
