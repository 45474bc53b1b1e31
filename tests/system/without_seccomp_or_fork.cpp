// Runs a command as on a machine without seccomp and without fork: a
// seccomp filter of this program's own makes seccomp() fail with ENOSYS,
// prctl(PR_SET_SECCOMP) with EINVAL (a kernel built without either), and
// every new process fail with EPERM (a sandbox that allows none). Threads,
// which share the memory, are still made; with --without-threads they are
// refused too (a sandbox, or a limit of processes, that allows no new task).
//
//   without_seccomp_or_fork [--without-threads] COMMAND [ARGUMENT...]
//
// Checks that the refusals hold before it runs the command; ends with 77
// where no filter can be installed, with 125 when a refusal does not hold.
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr unsigned thisArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned thisArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned thisArchitecture = 0;
#endif

sock_filter load(std::size_t offset) { return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<unsigned>(offset)); }
sock_filter answer(unsigned action) { return BPF_STMT(BPF_RET | BPF_K, action); }
unsigned failWith(int error) { return SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA); }
constexpr std::size_t callNumber = offsetof(seccomp_data, nr);
constexpr std::size_t firstArgument = offsetof(seccomp_data, args);  // its low half on these machines

// call == number: answered `action`.
void refuseCall(std::vector<sock_filter>& filter, long number, unsigned action) {
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 1));
  filter.push_back(answer(action));
}

std::vector<sock_filter> refusals(bool withoutThreads) {
  std::vector<sock_filter> filter = {
      load(offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, thisArchitecture, 1, 0),
      answer(SECCOMP_RET_KILL_PROCESS),
      load(callNumber),
  };
  refuseCall(filter, __NR_seccomp, failWith(ENOSYS));
  // clone3 hides its flags in memory: refused as a kernel without it would,
  // so that the C library falls back to clone.
  refuseCall(filter, __NR_clone3, failWith(ENOSYS));
#ifdef __NR_fork
  refuseCall(filter, __NR_fork, failWith(EPERM));
  refuseCall(filter, __NR_vfork, failWith(EPERM));
#endif
  // prctl(PR_SET_SECCOMP, ...)
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_prctl, 0, 4));
  filter.push_back(load(firstArgument));
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1));
  filter.push_back(answer(failWith(EINVAL)));
  filter.push_back(answer(SECCOMP_RET_ALLOW));
  if (withoutThreads) {
    refuseCall(filter, __NR_clone, failWith(EPERM));
    filter.push_back(answer(SECCOMP_RET_ALLOW));  // every other call
    return filter;
  }
  // clone: a thread, or any clone that shares the memory and does not wait
  // for an exec as vfork does; every other is a new process.
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 5));
  filter.push_back(load(firstArgument));
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_VFORK, 1, 0));
  filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_VM, 1, 0));
  filter.push_back(answer(failWith(EPERM)));
  filter.push_back(answer(SECCOMP_RET_ALLOW));
  filter.push_back(answer(SECCOMP_RET_ALLOW));  // every other call
  return filter;
}

bool refused(long result, int error) { return result == -1 && errno == error; }

void* doNothing(void*) { return nullptr; }

bool threadsRefused() {
  pthread_t thread;
  if (pthread_create(&thread, nullptr, doNothing, nullptr) != 0) return true;
  pthread_join(thread, nullptr);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool withoutThreads = argc > 1 && std::strcmp(argv[1], "--without-threads") == 0;
  if (withoutThreads) --argc, ++argv;
  if (argc < 2)
    return std::fputs("usage: without_seccomp_or_fork [--without-threads] COMMAND [ARGUMENT...]\n", stderr), 125;
  std::vector<sock_filter> filter = refusals(withoutThreads);
  const sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
  if (thisArchitecture == 0 || prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    std::perror("without_seccomp_or_fork: no seccomp filter on this machine");
    return 77;
  }
  unsigned action = SECCOMP_RET_KILL_PROCESS;
  const bool holds = refused(syscall(__NR_seccomp, SECCOMP_GET_ACTION_AVAIL, 0, &action), ENOSYS) &&
                     refused(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, nullptr), EINVAL) &&
                     refused(fork(), EPERM) && threadsRefused() == withoutThreads;
  if (!holds) return std::fputs("without_seccomp_or_fork: a refusal does not hold\n", stderr), 125;
  execv(argv[1], argv + 1);
  std::perror(argv[1]);
  return 125;
}
