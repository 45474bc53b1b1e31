#include "platform/load_probe.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// What the child writes when it could not be kept from writing.
constexpr char notProbed[] = "\x01";

#if defined(__x86_64__)
constexpr std::uint32_t thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t thisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t thisArchitecture = 0;  // no filter: no probe
#endif

// The calls that make, change or remove a file or reach out of the process.
const long deniedCalls[] = {
#ifdef __NR_creat
    __NR_creat,
#endif
#ifdef __NR_unlink
    __NR_unlink, __NR_rename, __NR_mkdir, __NR_rmdir, __NR_link, __NR_symlink, __NR_chmod, __NR_chown,
    __NR_truncate,
#endif
    __NR_unlinkat, __NR_renameat, __NR_renameat2, __NR_mkdirat, __NR_linkat, __NR_symlinkat, __NR_fchmodat,
    __NR_fchownat, __NR_socket, __NR_openat2, __NR_ptrace, __NR_process_vm_writev,
};

constexpr std::uint32_t writingFlags = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
constexpr std::uint32_t refuse = SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA);

sock_filter statement(std::uint16_t code, std::uint32_t k) { return BPF_STMT(code, k); }
sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t ifTrue, std::uint8_t ifFalse) {
  return BPF_JUMP(code, k, ifTrue, ifFalse);
}

// A call that opens a file only to read it goes on; with any flag that
// would write, it is refused.
void openOnlyToRead(std::vector<sock_filter>& filter, long call, int flagsArgument) {
  filter.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 4));
  filter.push_back(statement(BPF_LD | BPF_W | BPF_ABS,
                             static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * flagsArgument)));
  filter.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, writingFlags, 0, 1));
  filter.push_back(statement(BPF_RET | BPF_K, refuse));
  filter.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
}

bool keepFromWriting() {
  if (thisArchitecture == 0) return false;
  std::vector<sock_filter> filter = {
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      jump(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 1, 0),
      statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
      statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
#if defined(__x86_64__)
  // The x32 calls, which the program never makes.
  filter.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000, 0, 1));
  filter.push_back(statement(BPF_RET | BPF_K, refuse));
#endif
  for (long call : deniedCalls) {
    filter.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
    filter.push_back(statement(BPF_RET | BPF_K, refuse));
  }
#ifdef __NR_open
  openOnlyToRead(filter, __NR_open, 1);
  filter.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#endif
  openOnlyToRead(filter, __NR_openat, 2);
  filter.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  const sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Whether `address` lies in the module whose file is mapped at `base`.
bool inModule(const void* address, const void* base) {
  Dl_info info;
  return address != nullptr && dladdr(address, &info) != 0 && info.dli_fbase == base;
}

// In the child: loads the module and checks what it hands over.
std::string loadAndCheck(int fd, const char* name, int version) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    // The loader names the file by the path it was given, which says
    // nothing to the user: the line names it already.
    const char* error = dlerror();
    std::string why = error != nullptr ? error : "the loader gave no reason";
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    return "cannot be loaded: " + why;
  }
  void* entry = dlsym(module, PLATFORM_LIBRARY_ENTRY_POINT);
  if (entry == nullptr) return "has no entry point " PLATFORM_LIBRARY_ENTRY_POINT;
  Dl_info info;
  void* symbolEntry = nullptr;
  const bool found = dladdr1(entry, &info, &symbolEntry, RTLD_DL_SYMENT) != 0 && symbolEntry != nullptr;
  const auto* symbol = static_cast<const ElfW(Sym)*>(symbolEntry);
  if (!found || (symbol->st_info & 0xF) != STT_FUNC)
    return "its entry point " PLATFORM_LIBRARY_ENTRY_POINT " is not a function";
  const void* base = info.dli_fbase;
  const LibraryHeader* header = reinterpret_cast<LibraryEntryPoint>(entry)();
  if (!inModule(header, base)) return "its header is not in the library";
  if (!inModule(header->name, base) || !inModule(header->interface, base))
    return "its header points outside the library";
  return headerProblem(header, name, version);
}

[[noreturn]] void beTheChild(int fd, const char* name, int version, int answer) {
  // A fault ends the child by its signal, also where a handler of the
  // program's (a sanitizer's) would have caught it and exited instead.
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) std::signal(fault, SIG_DFL);
  const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int standard = STDIN_FILENO; standard <= STDERR_FILENO; ++standard) dup2(nowhere, standard);
  std::string result = keepFromWriting() ? loadAndCheck(fd, name, version) : notProbed;
  if (result.empty()) result = "ok";
  (void)!write(answer, result.data(), result.size());
  _exit(0);
}

double secondsNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// What the child says before it ends, or until the time is up.
std::string answerOf(int answer, bool& timedOut) {
  std::string text;
  const double deadline = secondsNow() + loadProbeSeconds;
  for (;;) {
    const double left = deadline - secondsNow();
    pollfd waiting = {answer, POLLIN, 0};
    const int ready = left > 0 ? poll(&waiting, 1, static_cast<int>(left * 1000) + 1) : 0;
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return timedOut = true, text;
    char chunk[256];
    const ssize_t got = read(answer, chunk, sizeof chunk);
    if (got <= 0) return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

std::string whyTheChildEnded(int status) {
  if (WIFSIGNALED(status)) return std::string("crashed while loading (") + strsignal(WTERMSIG(status)) + ")";
  return "ended its process while loading (status " + std::to_string(WEXITSTATUS(status)) + ")";
}

}  // namespace

std::string problemLoadingInAChild(int fd, const char* name, int version) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return {};
  }
  if (child == 0) {
    close(pipeEnds[0]);
    beTheChild(fd, name, version, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  bool timedOut = false;
  const std::string answer = answerOf(pipeEnds[0], timedOut);
  close(pipeEnds[0]);
  if (timedOut) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut) return "did not finish loading within " + std::to_string(loadProbeSeconds) + " s";
  if (answer == "ok" || answer == notProbed) return {};
  if (!answer.empty()) return answer;
  return whyTheChildEnded(status);
}
