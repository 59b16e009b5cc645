/*
 * Counts the heap allocations one thread makes through operator new while an AllocationWindow is
 * open, and remembers where they came from. The replaced operators call note() before they ask for
 * memory; it takes a backtrace, and keep() merges equal stacks in a fixed table, so recording
 * needs no heap of its own. Opening a window clears the shared totals and raises the thread's
 * flag, and closing it lowers the flag. Use one window at a time: a second would reset the first
 * one's counts and end its counting on closing.
 */
#include "tests/frame/CountingAllocator.h"

#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int keptStacks = 16;
constexpr int stackDepth = 24;

// One call stack that allocated, and how often.
struct Stack {
    void* frames[stackDepth];
    int depth = 0;
    std::size_t times = 0;
};

// Plain statics: the allocator runs before and after any constructor.
thread_local bool counting = false;
thread_local bool inside = false; // backtrace() may allocate on its own
std::size_t allocations = 0;
Stack stacks[keptStacks];
int stacksKept = 0;

bool sameStack(const Stack& a, const Stack& b) {
    if (a.depth != b.depth) return false;
    for (int i = 0; i < a.depth; ++i)
        if (a.frames[i] != b.frames[i]) return false;
    return true;
}

void keep(const Stack& s) {
    for (int i = 0; i < stacksKept; ++i)
        if (sameStack(stacks[i], s)) {
            ++stacks[i].times;
            return;
        }
    // Once the table is full, a new stack is dropped while allocations still goes up, so the
    // listed counts may add up to less than count().
    if (stacksKept < keptStacks) {
        stacks[stacksKept] = s;
        stacks[stacksKept++].times = 1;
    }
}

void note() {
    if (!counting || inside) return;
    inside = true;
    Stack s;
    s.depth = backtrace(s.frames, stackDepth);
    keep(s);
    ++allocations;
    inside = false;
}

void* allocate(std::size_t size) {
    note();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    note();
    const auto a = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    note();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// Every form of new above gets its memory from malloc or aligned_alloc, so free() suits every form
// of delete.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace frame_test {

AllocationWindow::AllocationWindow() {
    // The first backtrace() loads its unwinder, which allocates: do it outside the window.
    void* warm[2];
    backtrace(warm, 2);
    allocations = 0;
    stacksKept = 0;
    counting = true;
}

AllocationWindow::~AllocationWindow() { counting = false; }

std::size_t AllocationWindow::count() const { return allocations; }

std::string AllocationWindow::stacks() const {
    const bool was = counting;
    // Building the text allocates, so counting pauses here and the report does not add to its own
    // numbers.
    counting = false;
    std::string out;
    for (int i = 0; i < stacksKept; ++i) {
        out += std::to_string(::stacks[i].times) + " from:\n";
        char** names = backtrace_symbols(::stacks[i].frames, ::stacks[i].depth);
        // Frame 0 belongs to the allocator itself and is skipped. names is null if the symbols
        // could not be allocated, and then only the count is printed.
        for (int f = 1; names && f < ::stacks[i].depth; ++f) out += std::string("  ") + names[f] + "\n";
        std::free(names);
    }
    counting = was;
    return out;
}

} // namespace frame_test
