// The built w326 and jgtool in hostile surroundings: files in the way of the two files the tool
// reads and writes, files it may not read, a folder it may not write, absurd settings, huge and
// malformed exchange files and console input. Each run happens in a fresh folder, under a time
// limit; nothing may crash or hang, every run ends with exit status 0 and writes nothing on
// stderr (but the console's notes on input lines it cannot take, and the tool's one message in
// a folder it cannot write), and nothing beside the tool's
// two files (JWC_TEMP.TXT and w326.dat) may change in the folder or in its parent.
//
// When the tests run as root, permission tests run the tool as the user nobody (root reads and
// writes everything); when that cannot be arranged they are skipped with a message.
#ifdef _WIN32
#include <gtest/gtest.h>

// These runs start the POSIX tools with fork and exec, as another user, with console input; the
// Windows tools meet files in the way, odd names and odd folders in the cases under Wine.
TEST(Hostile, PosixToolsOnly) {
  GTEST_SKIP() << "runs the POSIX builds of w326 and jgtool with fork, exec and another user";
}
#else
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Constructions.h"
#include "TempFolder.h"
#include "ToolMessage.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

fs::path BuildDir() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << p;
}

// Makes a tree writable again and removes it (a test may leave read-only folders behind).
void RemoveTree(const fs::path& root) {
  std::error_code ec;
  if (root.empty() || !fs::exists(fs::symlink_status(root, ec))) return;
  chmod(root.c_str(), 0700);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
  }
  fs::remove_all(root, ec);
}

// ---- who runs the tool ----

struct RunAs {
  bool dropToNobody = false;  // root: switch to nobody in the child before exec
  uid_t uid = 0;
  gid_t gid = 0;
};

// The user the permission tests run the tool as, or nothing when it cannot be arranged.
std::optional<RunAs> UnprivilegedUser() {
  if (geteuid() != 0) return RunAs{};
  const passwd* pw = getpwnam("nobody");
  if (!pw) return std::nullopt;
  return RunAs{true, pw->pw_uid, pw->pw_gid};
}

// ---- running a program with a time limit ----

struct Outcome {
  bool timedOut = false;
  int exitCode = -1;  // -1 when killed by a signal
  int signal = 0;
  std::string out, err;
};

std::string Describe(const Outcome& r) {
  std::string s = r.timedOut ? "timed out"
                  : r.signal ? "killed by signal " + std::to_string(r.signal)
                             : "exit " + std::to_string(r.exitCode);
  return s + "\nstdout: " + r.out.substr(0, 2000) + "\nstderr: " + r.err.substr(0, 2000);
}

Outcome Run(const std::vector<std::string>& argv, const fs::path& cwd, const std::string& input,
            int timeoutSeconds, const RunAs& as = {}) {
  Outcome r;
  const fs::path io = NewTempFolder("io");
  WriteFile(io / "stdin", input);
  // The child may write its output as nobody: the capture folder must let it.
  chmod(io.c_str(), 0777);
  const pid_t pid = fork();
  if (pid == 0) {
    if (as.dropToNobody &&
        (setgroups(0, nullptr) != 0 || setgid(as.gid) != 0 || setuid(as.uid) != 0)) {
      _exit(126);
    }
    const int in = open((io / "stdin").c_str(), O_RDONLY);
    const int out = open((io / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open((io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0 || chdir(cwd.c_str()) != 0) _exit(125);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!r.timedOut) {
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  }
  r.out = ReadFile(io / "stdout");
  r.err = ReadFile(io / "stderr");
  RemoveTree(io);
  return r;
}

// ---- a listing of a folder tree, to tell what a run touched ----

struct Entry {
  char type = '?';  // f file, d folder, l symbolic link
  unsigned perms = 0;
  std::uintmax_t size = 0;
  std::int64_t mtime = 0;
  std::string content;  // of a file (hashed when large), or a link's target
  bool operator==(const Entry&) const = default;
};

std::string Fingerprint(const fs::path& p) {
  std::string s = ReadFile(p);
  if (s.size() <= 4096) return s;
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return "hash:" + std::to_string(h);
}

std::map<std::string, Entry> Listing(const fs::path& root) {
  std::map<std::string, Entry> list;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path& p = it->path();
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) continue;
    Entry e;
    e.perms = st.st_mode & 07777;
    if (S_ISLNK(st.st_mode)) {
      e.type = 'l';
      e.content = fs::read_symlink(p, ec).string();
    } else if (S_ISDIR(st.st_mode)) {
      e.type = 'd';  // its time changes with any entry made and removed: the entries tell
    } else {
      e.type = 'f';
      e.size = static_cast<std::uintmax_t>(st.st_size);
      e.mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
      if (e.perms & 0444) e.content = Fingerprint(p);
    }
    list[fs::relative(p, root).string()] = e;
  }
  return list;
}

// The names that differ between two listings (made, removed or changed).
std::set<std::string> Changes(const std::map<std::string, Entry>& before,
                              const std::map<std::string, Entry>& after) {
  std::set<std::string> changed;
  for (const auto& [name, e] : before) {
    auto it = after.find(name);
    if (it == after.end() || !(it->second == e)) changed.insert(name);
  }
  for (const auto& [name, e] : after) {
    if (!before.count(name)) changed.insert(name);
  }
  return changed;
}

std::string Join(const std::set<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// ---- the tool's folder ----

const char kTemp[] = "JWC_TEMP.TXT";
const char kDat[] = "w326.dat";

// top/ holds tool/ with a copy of w326 in it; top is the tool folder's parent.
class ToolFolder {
 public:
  ToolFolder() : top_(NewTempFolder("hostile")), tool_(top_ / "tool") {
    fs::create_directory(tool_);
    fs::copy_file(BuildDir() / "w326", tool_ / "w326");
    chmod(top_.c_str(), 0755);
  }
  ~ToolFolder() { RemoveTree(top_); }
  ToolFolder(const ToolFolder&) = delete;
  ToolFolder& operator=(const ToolFolder&) = delete;

  const fs::path& top() const { return top_; }
  const fs::path& tool() const { return tool_; }
  fs::path operator/(const char* name) const { return tool_ / name; }

  // Runs w326 from the parent folder, as the host does, and checks what every hostile run
  // must keep to: it ends by itself, with exit 0, silently, touching only `mayChange`.
  Outcome RunTool(const std::vector<std::string>& args, const std::string& input,
                  const std::set<std::string>& mayChange = {"tool/JWC_TEMP.TXT", "tool/w326.dat"},
                  const RunAs& as = {}, int timeoutSeconds = 120, bool silent = true) {
    const auto before = Listing(top_);
    std::vector<std::string> argv{(tool_ / "w326").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Outcome r = Run(argv, top_, input, timeoutSeconds, as);
    EXPECT_TRUE(!r.timedOut && r.signal == 0 && r.exitCode == 0) << Describe(r);
    if (silent) {
      EXPECT_EQ(r.err, "");
    }
    std::set<std::string> unexpected;
    for (const std::string& name : Changes(before, Listing(top_))) {
      if (!mayChange.count(name)) unexpected.insert(name);
    }
    EXPECT_TRUE(unexpected.empty()) << "touched: " << Join(unexpected);
    return r;
  }

  // Hands the whole folder tree to `as` (the tool writes its files as that user).
  void GiveTo(const RunAs& as) {
    if (!as.dropToNobody) return;
    for (const fs::path& p : {top_, tool_, tool_ / "w326"}) {
      ASSERT_EQ(lchown(p.c_str(), as.uid, as.gid), 0) << p;
    }
  }

 private:
  fs::path top_;
  fs::path tool_;
};

// What a run writes in a plain folder: the exchange file (empty when not written) and the
// settings file, for comparing a hostile run with an ordinary one.
struct Written {
  std::string temp, dat;
};

Written OrdinaryRun(const std::vector<std::string>& args, const std::optional<std::string>& temp,
                    const std::optional<std::string>& dat, const std::string& input = "") {
  ToolFolder f;
  if (temp) WriteFile(f / kTemp, *temp);
  if (dat) WriteFile(f / kDat, *dat);
  f.RunTool(args, input);
  return {ReadFile(f / kTemp), ReadFile(f / kDat)};
}

// A small drawing: the axis angle, layer records, two indicated points, a line, a circle, an arc.
const std::string kDrawing =
    "hk 0\r\nlg2 2\r\nly5 2\r\nlc1\r\nlt1\r\nlw0\r\nhp1 10 20\r\nhp2 40 60\r\n"
    "0 0 100 0\r\nci 50 25 20\r\nci 50 25 30 0 90 1 0\r\n";

// A settings file that differs from the defaults everywhere.
const std::string kSettings =
    "120\r\n80\r\n3\r\n4\r\n2\r\n15\r\n25\r\n1\r\n0\r\n4\r\n50\r\n5\r\n3\r\n30\r\n20\r\n3\r\n45\r\n"
    "12\r\n2\r\n7.5\r\n2\r\n4\r\n75\r\n6\r\n";

bool CanRunTools() {
  return fs::exists(BuildDir() / "w326") && fs::exists(BuildDir() / "jgtool");
}

#define REQUIRE_TOOLS() \
  if (!CanRunTools()) GTEST_SKIP() << "w326 and jgtool are not built beside the tests"

// ---- files in the way ----

// What stands where the tool expects a file.
enum class Obstacle { Folder, DanglingLink };

void PutObstacle(const fs::path& at, Obstacle o) {
  if (o == Obstacle::Folder) {
    fs::create_directory(at);
    WriteFile(at / "inside.txt", "the host's\r\n");
  } else {
    fs::create_symlink("missing/folder/target", at);
  }
}

TEST(Hostile, ExchangeFileInTheWay) {
  REQUIRE_TOOLS();
  for (Obstacle o : {Obstacle::Folder, Obstacle::DanglingLink}) {
    SCOPED_TRACE(o == Obstacle::Folder ? "a folder" : "a dangling link");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/R9"}, {"/R12"}, {}}) {
      SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
      ToolFolder f;
      PutObstacle(f / kTemp, o);
      WriteFile(f / kDat, kSettings);
      // Nothing can be read or written there: the settings are the only file that changes,
      // and they come out as after a run without an exchange file.
      f.RunTool(args, "ok\n", {"tool/w326.dat"});
      EXPECT_EQ(ReadFile(f / kDat), OrdinaryRun(args, std::nullopt, kSettings, "ok\n").dat);
    }
  }
}

TEST(Hostile, SettingsFileInTheWay) {
  REQUIRE_TOOLS();
  for (Obstacle o : {Obstacle::Folder, Obstacle::DanglingLink}) {
    SCOPED_TRACE(o == Obstacle::Folder ? "a folder" : "a dangling link");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/R1"}, {"/R10"}, {}}) {
      SCOPED_TRACE(args.empty() ? "no argument" : args[0]);
      ToolFolder f;
      PutObstacle(f / kDat, o);
      WriteFile(f / kTemp, kDrawing);
      // The defaults are used, and the commands are those of a run without a settings file.
      f.RunTool(args, "ok\n", {"tool/JWC_TEMP.TXT"});
      EXPECT_EQ(ReadFile(f / kTemp), OrdinaryRun(args, kDrawing, std::nullopt, "ok\n").temp);
    }
  }
}

// ---- permissions ----

TEST(Hostile, UnreadableFiles) {
  REQUIRE_TOOLS();
  const std::optional<RunAs> as = UnprivilegedUser();
  if (!as) GTEST_SKIP() << "running as root and there is no user nobody to run the tool as";
  {
    SCOPED_TRACE("unreadable exchange file");
    ToolFolder f;
    f.GiveTo(*as);
    WriteFile(f / kTemp, kDrawing);
    chmod((f / kTemp).c_str(), 0);
    WriteFile(f / kDat, kSettings);
    chmod((f / kDat).c_str(), 0666);
    f.RunTool({"/R9"}, "", {"tool/JWC_TEMP.TXT", "tool/w326.dat"}, *as);
    EXPECT_EQ(ReadFile(f / kDat), OrdinaryRun({"/R9"}, std::nullopt, kSettings).dat);
  }
  {
    SCOPED_TRACE("unreadable settings file");
    ToolFolder f;
    f.GiveTo(*as);
    WriteFile(f / kTemp, kDrawing);
    chmod((f / kTemp).c_str(), 0666);
    WriteFile(f / kDat, kSettings);
    chmod((f / kDat).c_str(), 0);
    f.RunTool({"/R1"}, "", {"tool/JWC_TEMP.TXT", "tool/w326.dat"}, *as);
    EXPECT_EQ(ReadFile(f / kTemp), OrdinaryRun({"/R1"}, kDrawing, std::nullopt).temp);
  }
  {
    SCOPED_TRACE("settings file that may be written but not read");
    ToolFolder f;
    f.GiveTo(*as);
    WriteFile(f / kTemp, kDrawing);
    chmod((f / kTemp).c_str(), 0666);
    WriteFile(f / kDat, kSettings);
    chmod((f / kDat).c_str(), 0222);
    // The run has the defaults, but they are never saved over the settings it could not read.
    f.RunTool({"/R1"}, "", {"tool/JWC_TEMP.TXT"}, *as);
    EXPECT_EQ(ReadFile(f / kTemp), OrdinaryRun({"/R1"}, kDrawing, std::nullopt).temp);
    chmod((f / kDat).c_str(), 0644);
    EXPECT_EQ(ReadFile(f / kDat), kSettings);
  }
}

TEST(Hostile, ReadOnlyFolder) {
  REQUIRE_TOOLS();
  const std::optional<RunAs> as = UnprivilegedUser();
  if (!as) GTEST_SKIP() << "running as root and there is no user nobody to run the tool as";
  for (bool withSettings : {false, true}) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/R9"}, {"/R10"}, {"/R3"}, {}}) {
      SCOPED_TRACE((withSettings ? "with settings, " : "without settings, ") +
                   (args.empty() ? std::string("no argument") : args[0]));
      ToolFolder f;
      WriteFile(f / kTemp, kDrawing);
      chmod((f / kTemp).c_str(), 0444);
      if (withSettings) {
        WriteFile(f / kDat, kSettings);
        chmod((f / kDat).c_str(), 0444);
      }
      chmod(f.tool().c_str(), 0555);
      // Saving fails: no file is made, none is changed or removed. With a switch, the tool's
      // one message names the folder on stderr; without one, nothing is said.
      const Outcome r = f.RunTool(args, "ok\n", {}, *as, 120, false);
      const std::string message =
          args.empty()
              ? ""
              : Utf16ToUtf8(UnwritableFolderMessage(Utf8ToUtf16(f.tool().string()))) + "\n";
      EXPECT_EQ(r.err, message);
      // The immediate commands show no window, so the console prints nothing either.
      if (args == std::vector<std::string>{"/R9"} || args == std::vector<std::string>{"/R3"}) {
        EXPECT_EQ(r.out, "");
      }
    }
  }
}

// ---- absurd settings ----

std::string SettingsOf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The lines of the settings file: the window's place and the settings page, then a line for every
// field of a parameter page.
std::size_t SettingsLines() {
  std::size_t n = 6;
  for (const TConstruction& c : Constructions())
    for (const TParamField& field : c.Fields) n += field.Caption != nullptr;
  return n;
}

bool IsSettingsFile(const std::string& bytes) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return false;
  std::size_t lines = 0;
  for (std::size_t p = 3; p < bytes.size(); ++lines) {
    const std::size_t e = bytes.find("\r\n", p);
    if (e == std::string::npos || e == p) return false;
    p = e + 2;
  }
  return lines == SettingsLines();
}

TEST(Hostile, AbsurdSettings) {
  REQUIRE_TOOLS();
  const std::string big = "2147483647", small = "-2147483648";
  const std::vector<std::vector<std::string> > files = {
      // huge numbers everywhere, too big for an integer
      std::vector<std::string>(SettingsLines(), "99999999999999999999"),
      // the largest and smallest integers
      std::vector<std::string>(SettingsLines(), big),
      std::vector<std::string>(SettingsLines(), small),
      // Doubles at the ends of their range, and beyond
      {"0",     "0", "0",     "0",     "0", "0",      "1e308",  "1e308", "1e308", "2", "1e308",
       "1e308", "3", "1e308", "1e308", "3", "-1e308", "-1e308", "3",     "1e308", "3", "3",
       "1e308", "1e308"},
      {"0",      "0", "0",     "0",      "0", "0",      "1e400", "1e-400", "-1e400", "2", "1e400",
       "-1e400", "3", "1e400", "1e-320", "3", "-1e400", "1e400", "3",      "-1e400", "3", "3",
       "1e-400", "1e400"},
      // negative counts, off-screen positions, layers and line types off every list
      {"-100000", "100000", "-7",   "99",  "-3", "-30",   "-5",  "-0.5", "-725", "-1", "-100",
       "-10",     "-2",     "-725", "-10", "-1", "-1e20", "-10", "0",    "-10",  "-1", "-3",
       "-100",    "-1e-300"},
      // the largest counts allowed, with steps that go nowhere
      {"50",   "50",     "15",     "15",      "50",    "30000", "1e-300", "1e300",
       "1e20", "10000",  "1e-300", "-1e-300", "10000", "1e17",  "1e-300", "10000",
       "1e17", "-1e300", "10000",  "1e-300",  "10000", "10000", "1e300",  "1e-300"},
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (const char* sw : {"/R1", "/R4", "/R10", "/R11", "/R12", "/R13", "/R14", "/R25", "/R26",
                           "/R28", "/R29", ""}) {
      SCOPED_TRACE("settings " + std::to_string(i) + ", " + (*sw ? sw : "no argument"));
      ToolFolder f;
      WriteFile(f / kTemp, kDrawing);
      WriteFile(f / kDat, SettingsOf(files[i]));
      std::vector<std::string> args;
      if (*sw) args.push_back(sw);
      if (std::string(sw) == "/R4") args.push_back("1e300");
      f.RunTool(args, "ok\n");
      EXPECT_TRUE(IsSettingsFile(ReadFile(f / kDat))) << ReadFile(f / kDat);
    }
  }
}

// ---- absurd console input ----

TEST(Hostile, AbsurdConsoleInput) {
  REQUIRE_TOOLS();
  const std::size_t mb10 = 10 * 1024 * 1024;
  std::string input;
  for (const std::string& line :
       {"EditA1=" + std::string(mb10, '9'), std::string("EditA2=\xFF\xFE\x80\xC0\xAF"),
        std::string("EditA3=1\0"
                    "2",
                    10),
        std::string("ComboBox1=99999999999"), std::string("ComboBox2=-2"),
        std::string("ComboBox3=51"), "ComboBox4=" + std::string(mb10, '7'), std::string(mb10, 'q'),
        std::string(), std::string("\r"), std::string("ok"), std::string("EditA1=1e400"),
        std::string("EditA2=-1e400"), std::string("EditA3=1e-400"), std::string("ok"),
        std::string("EditA1=nan"), std::string("EditA3=inf"), std::string("ok")}) {
    input += line + "\n";
  }
  for (const char* sw : {"/R10", "/R12", "/R13", "/R25", "/R26", ""}) {
    SCOPED_TRACE(*sw ? sw : "no argument");
    ToolFolder f;
    WriteFile(f / kTemp, kDrawing);
    std::vector<std::string> args;
    if (*sw) args.push_back(sw);
    // Lines it cannot take are reported on stderr; the window stays and takes the next.
    f.RunTool(args, input + "cancel\n", {"tool/JWC_TEMP.TXT", "tool/w326.dat"}, {}, 120, false);
    EXPECT_TRUE(IsSettingsFile(ReadFile(f / kDat))) << ReadFile(f / kDat).substr(0, 500);
  }
}

// ---- big and malformed exchange files ----

// Runs a jgtool script in the folder and gives its outcome; the script must run to its end.
Outcome RunScript(const ToolFolder& f, const std::string& script, int timeoutSeconds = 300) {
  WriteFile(f.top() / "script.jgs", script);
  const Outcome r =
      Run({(BuildDir() / "jgtool").string(), "run", "../script.jgs"}, f.tool(), "", timeoutSeconds);
  EXPECT_TRUE(!r.timedOut && r.signal == 0 && r.exitCode == 0) << Describe(r);
  return r;
}

// Reads the exchange file, writes the whole store back both ways and saves the buffer to
// out.txt, then dumps the store.
const char kReemitScript[] =
    "OpenTempFile \"JWC_TEMP.TXT\"\n"
    "S_Init\n"
    "S_EntAll -1 -1 -1 -1 -1 -1 -1 0\n"
    "S_EntAllp 0 1 10 -1 -1 3 2 255\n"
    "SaveTempFile \"out.txt\"\n"
    "Dump\n";

// Bytes below 0x20 other than the line ends: the reader drops control characters, so none
// may come back in the commands written.
std::size_t ControlBytes(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += c < 0x20 && c != '\r' && c != '\n';
  return n;
}

bool IsUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (int k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    }
    if (len == 3) {  // no encoded surrogates
      const unsigned cp = ((c & 15u) << 12) | ((s[i + 1] & 63u) << 6);
      if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    }
    i += static_cast<std::size_t>(len);
  }
  return true;
}

// Shift-JIS for テキスト and 寸法, as the host writes Japanese.
const std::string kSjisText = "\x83\x65\x83\x4C\x83\x58\x83\x67";
const std::string kSjisDim = "\x90\x6F\x96\x40";

TEST(Hostile, MillionEntities) {
  REQUIRE_TOOLS();
  std::string file = "hk 0\r\nlg0\r\nly0\r\nhp1 0 0\r\nhp2 100 100\r\n";
  file.reserve(40'000'000);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::string x = std::to_string(i % 5000), y = std::to_string(i / 5000);
    switch (i % 10) {
      case 0:
        file += "pl\r\n" + x + " " + y + " " + x + ".5 " + y + "\r\n";
        break;
      case 1:
        file += x + ".5 " + y + " " + x + " " + y + ".5\r\n#\r\n";
        break;
      case 2:
        file += "ci " + x + " " + y + " 0.25\r\n";
        break;
      case 3:
        file += "ci " + x + " " + y + " 0.25 0 90 1 0\r\n";
        break;
      case 4:
        file += "ch " + x + " " + y + " 1 0 \"" + kSjisText + "\r\n";
        break;
      case 5:
        file += "pt " + x + " " + y + "\r\n";
        break;
      case 6:
        file += "sl " + x + " " + y + " " + x + ".5 " + y + " " + x + " " + y + ".5\r\n";
        break;
      case 7:
        file += "msg\r\n" + x + " " + y + " " + x + ".5 " + y + "\r\ncs " + x + " " + y +
                " 1 0 \"" + kSjisDim + "\r\n";
        break;
      default:
        file += "lc" + std::to_string(1 + i % 9) + "\r\n" + x + " " + y + " 0 0\r\n";
        break;
    }
  }
  ToolFolder f;
  WriteFile(f / kTemp, file);
  f.RunTool({"/R11"}, "ok\n", {"tool/JWC_TEMP.TXT", "tool/w326.dat"}, {}, 300);
  const std::string out = ReadFile(f / kTemp);
  EXPECT_GT(out.size(), 1'000'000u) << "a division point per line, circle and arc";
  EXPECT_EQ(out.compare(out.size() - 2, 2, "\r\n"), 0);

  WriteFile(f / kTemp, file);
  RunScript(f,
            "OpenTempFile \"JWC_TEMP.TXT\"\nS_Init\nS_EntAllp -1 -1 -1 -1 -1 -1 -1 0\n"
            "SaveTempFile \"out.txt\"\n");
  EXPECT_GT(ReadFile(f / "out.txt").size(), file.size() / 2);
}

TEST(Hostile, TenMegabyteLines) {
  REQUIRE_TOOLS();
  const std::size_t mb10 = 10 * 1024 * 1024;
  std::string many;  // a line of blank-separated numbers, far more than a line's tokens
  many.reserve(mb10);
  while (many.size() < mb10) many += "1 ";
  const std::vector<std::pair<const char*, std::string> > lines = {
      {"text", "ch 0 0 1 0 \"" + std::string(mb10, 'A')},
      {"tokens", many},
      {"colour table", "hrgb " + many},
      {"layer name", "lg1\r\nlgn " + many},
      {"font", "cn\"$" + std::string(mb10, 'F') + "\r\nch 0 0 1 0 \"x"},
      {"one word", std::string(mb10, 'x')},
      {"file name", "file=" + std::string(mb10, ' ')},
      {"point number", "hp" + std::string(mb10, '9') + " 1 1"},
      {"layer digit", "lg" + std::string(mb10, 'F')},
  };
  for (const auto& [what, line] : lines) {
    SCOPED_TRACE(what);
    ToolFolder f;
    const std::string file = "hp1 0 0\r\nhp2 1 1\r\n" + line + "\r\n0 0 5 5\r\n";
    WriteFile(f / kTemp, file);
    f.RunTool({"/R1"}, "");
    WriteFile(f / kTemp, file);
    const Outcome r = RunScript(f, kReemitScript);
    EXPECT_NE(r.out.find("\"EntLineN\""), std::string::npos) << "no dump";
  }
}

TEST(Hostile, ControlCharacters) {
  REQUIRE_TOOLS();
  std::string controls;
  for (int c = 0; c < 0x20; ++c) {
    if (c != '\r' && c != '\n') controls += static_cast<char>(c);
  }
  controls += '\x7F';
  // Every control character inside every kind of record, and lines made of nothing else.
  std::string body = "hp1 0 0\r\nhp2 1 1\r\n" + controls + "\r\n";
  for (const char* rec :
       {"lg1", "ly2", "lc3", "cn\"$Font", "ch 0 0 1 0 \"te", "1 2 3 4", "ci 1 1 1", "pt 1 1",
        "sl 0 0 1 0 1 1", "hp3 1 1", "lgn\"name", "file=x"}) {
    body += std::string(rec) + controls + "xt\r\n";
    body += controls + rec + "\r\n";
  }
  // Lone CRs and LFs as line ends, and a NUL right after a byte-order mark.
  body += "ci 2 2 2\r0 0 9 9\n";
  body += '\0';
  body += "ci 3 3 3\r\n";
  for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(bom.empty() ? "ANSI" : "UTF-8");
    ToolFolder f;
    WriteFile(f / kTemp, bom + body);
    f.RunTool({"/R11"}, "ok\n");
    WriteFile(f / kTemp, bom + body);
    RunScript(f, kReemitScript);
    EXPECT_EQ(ControlBytes(ReadFile(f / "out.txt")), 0u) << ReadFile(f / "out.txt");
  }
}

// UTF-16 text from code units, in either byte order.
std::string Utf16(const std::u16string& s, bool bigEndian) {
  std::string b = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t u : s) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    b += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return b;
}

TEST(Hostile, UnpairedSurrogates) {
  REQUIRE_TOOLS();
  const std::u16string hi(1, static_cast<char16_t>(0xD83D)), lo(1, static_cast<char16_t>(0xDE00));
  const std::u16string text =
      u"hp1 0 0\r\nhp2 1 1\r\n"
      u"ch 0 0 1 0 \"a" +
      hi + u"b\r\n" +                              // a high surrogate alone
      u"ch 0 0 1 0 \"a" + lo + u"b\r\n" +          // a low surrogate alone
      u"ch 0 0 1 0 \"" + lo + hi + u"\r\n" +       // the pair reversed
      u"ch 0 0 1 0 \"" + hi + hi + lo + u"\r\n" +  // two highs, one low
      u"cn\"$" + hi + u"\r\nch 0 0 1 0 \"f\r\n" +  // in the font
      u"lg1\r\nlyn\"" + lo + u"\r\n" +             // in a layer name
      hi + u" 0 0 1 1\r\n" + lo + u"\r\n" +        // around a line's numbers
      u"ci 0 0 1\r\nch 0 0 1 0 \"end" + hi;        // a high surrogate at the very end
  for (bool bigEndian : {false, true}) {
    for (bool oddByte : {false, true}) {
      SCOPED_TRACE(std::string(bigEndian ? "UTF-16BE" : "UTF-16LE") +
                   (oddByte ? ", odd byte count" : ""));
      const std::string file = Utf16(text, bigEndian) + (oddByte ? "\x41" : "");
      ToolFolder f;
      WriteFile(f / kTemp, file);
      f.RunTool({"/R11"}, "ok\n");
      WriteFile(f / kTemp, file);
      const Outcome r = RunScript(f, kReemitScript);
      EXPECT_TRUE(IsUtf8(r.out)) << "the dump is not UTF-8";
      EXPECT_FALSE(ReadFile(f / "out.txt").empty());
    }
  }
}

}  // namespace
#endif  // _WIN32
