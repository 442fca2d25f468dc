// Fresh stack segments for calls that would start too close to the end of their stack: made with
// mmap (a guard page below), entered with setcontext, left when the call returns; one left over
// is kept for the next call, so a run of calls at the edge of a segment makes no system calls.
#include "window/StackRoom.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NORVALE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVALE_ASAN 1
#endif
#endif
#if defined(NORVALE_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform::window {
namespace {

// AddressSanitizer keeps its own picture of which stack a thread runs on; it is told of every
// switch, or it would take the segment for a stack overflow.
void StartSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] std::size_t size) {
#if defined(NORVALE_ASAN)
  __sanitizer_start_switch_fiber(fakeStack, bottom, size);
#endif
}
void FinishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** bottom,
                  [[maybe_unused]] std::size_t* size) {
#if defined(NORVALE_ASAN)
  __sanitizer_finish_switch_fiber(fakeStack, bottom, size);
#endif
}

std::size_t PageSize() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// One mapped segment: a guard page, then the stack proper.
class Segment {
public:
  static std::unique_ptr<Segment> Make() {
    const std::size_t total = kStackSegmentBytes + PageSize();
    void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    // Running off the bottom faults at once instead of writing over whatever lies below.
    if (::mprotect(base, PageSize(), PROT_NONE) != 0) {
      ::munmap(base, total);
      return nullptr;
    }
    return std::unique_ptr<Segment>(new Segment(static_cast<char*>(base), total));
  }
  ~Segment() { ::munmap(m_base, m_total); }
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;

  char* Low() const { return m_base + PageSize(); }
  std::size_t Size() const { return m_total - PageSize(); }
  std::size_t Total() const { return m_total; }

private:
  Segment(char* base, std::size_t total) : m_base(base), m_total(total) {}
  char* m_base;
  std::size_t m_total;
};

// Marks what earlier calls left on the segment as plain memory for AddressSanitizer, which would
// otherwise take an old frame's guard zones for the new call's.
void ForgetFrames([[maybe_unused]] const Segment& segment) {
#if defined(NORVALE_ASAN)
  __asan_unpoison_memory_region(segment.Low(), segment.Size());
#endif
}

// What the calling thread knows of its stacks.
struct ThreadStacks {
  // The lowest address the stack running now may use; 0: not read yet.
  std::uintptr_t low = 0;
  std::unique_ptr<Segment> spare;
  std::size_t mappedBytes = 0;  // of the segments in use and the spare
  int inUse = 0;
};
thread_local ThreadStacks t_stacks;

// What is kept below the lowest address a thread's own stack reports: the guard area a thread
// library may count in it, and the signal frames the kernel may push.
constexpr std::size_t kThreadStackMargin = std::size_t{64} << 10;

std::uintptr_t LowestUsable() {
  ThreadStacks& stacks = t_stacks;
  if (stacks.low != 0) return stacks.low;
  pthread_attr_t attr;
  void* address = nullptr;
  std::size_t size = 0;
  if (::pthread_getattr_np(::pthread_self(), &attr) == 0) {
    if (::pthread_attr_getstack(&attr, &address, &size) != 0) address = nullptr;
    ::pthread_attr_destroy(&attr);
  }
  // Where the stack cannot be read, every call is taken to have room: nothing better is known.
  stacks.low =
      address != nullptr ? reinterpret_cast<std::uintptr_t>(address) + kThreadStackMargin : 1;
  return stacks.low;
}

// The bytes left below the caller's frame on the stack running now.
std::size_t RoomLeft(const void* frame) {
  const auto here = reinterpret_cast<std::uintptr_t>(frame);
  const std::uintptr_t low = LowestUsable();
  return here > low ? here - low : 0;
}

// A segment ready for a call: the spare one, or a new one within the budget.
std::unique_ptr<Segment> TakeSegment() {
  ThreadStacks& stacks = t_stacks;
  if (stacks.spare) return std::move(stacks.spare);
  if (stacks.mappedBytes + kStackSegmentBytes + PageSize() > StackSegmentBudget()) return nullptr;
  std::unique_ptr<Segment> segment = Segment::Make();
  if (segment) stacks.mappedBytes += segment->Total();
  return segment;
}

void GiveBack(std::unique_ptr<Segment> segment) {
  ThreadStacks& stacks = t_stacks;
  if (!stacks.spare) {
    stacks.spare = std::move(segment);
    return;
  }
  stacks.mappedBytes -= segment->Total();
}

// The call on its way into a segment, read by Enter once it runs there.
struct Entry {
  const std::function<void()>* call = nullptr;
  std::exception_ptr error;
  ucontext_t caller{};
  ucontext_t callee{};
  void* fakeStack = nullptr;
  const void* callerBottom = nullptr;
  std::size_t callerSize = 0;
};
thread_local Entry* t_entering = nullptr;

void Enter() {
  Entry* entry = t_entering;
  FinishSwitch(nullptr, &entry->callerBottom, &entry->callerSize);
  try {
    (*entry->call)();
  } catch (...) {
    entry->error = std::current_exception();
  }
  // This segment's frames are done with: the switch back leaves nothing of them to keep.
  StartSwitch(nullptr, entry->callerBottom, entry->callerSize);
  ::setcontext(&entry->caller);
}

void CallOnSegment(Segment& segment, const std::function<void()>& call) {
  Entry entry;
  entry.call = &call;
  if (::getcontext(&entry.callee) != 0) {
    call();
    return;
  }
  entry.callee.uc_stack.ss_sp = segment.Low();
  entry.callee.uc_stack.ss_size = segment.Size();
  entry.callee.uc_link = nullptr;
  ::makecontext(&entry.callee, &Enter, 0);

  ThreadStacks& stacks = t_stacks;
  const std::uintptr_t outerLow = stacks.low;
  stacks.low = reinterpret_cast<std::uintptr_t>(segment.Low());
  ++stacks.inUse;
  t_entering = &entry;
  // getcontext returns a second time once the call is done and Enter has switched back. (Not
  // swapcontext: AddressSanitizer's stand-in for it warns on standard error that it may be
  // wrong, where the switches told to it as below are not.)
  volatile bool entered = false;
  ::getcontext(&entry.caller);
  if (!entered) {
    entered = true;
    ForgetFrames(segment);
    StartSwitch(&entry.fakeStack, segment.Low(), segment.Size());
    ::setcontext(&entry.callee);
  }
  FinishSwitch(entry.fakeStack, nullptr, nullptr);
  --stacks.inUse;
  stacks.low = outerLow;
  if (entry.error) std::rethrow_exception(entry.error);
}

}  // namespace

std::size_t StackSegmentBudget() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    return static_cast<std::size_t>(limit.rlim_cur / 4);
  return std::size_t{1} << 30;
}

bool HasRoomForACall() {
  if (RoomLeft(__builtin_frame_address(0)) >= kStackRoomPerCall) return true;
  ThreadStacks& stacks = t_stacks;
  if (!stacks.spare) stacks.spare = TakeSegment();
  return stacks.spare != nullptr;
}

void CallWithStackRoom(const std::function<void()>& call) {
  if (RoomLeft(__builtin_frame_address(0)) >= kStackRoomPerCall) {
    call();
    return;
  }
  std::unique_ptr<Segment> segment = TakeSegment();
  if (!segment) {
    call();
    return;
  }
  struct Returned {
    std::unique_ptr<Segment>& segment;
    ~Returned() { GiveBack(std::move(segment)); }
  } returned{segment};
  CallOnSegment(*segment, call);
}

int StackSegmentsInUse() {
  return t_stacks.inUse;
}

}  // namespace platform::window
