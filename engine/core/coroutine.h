#pragma once
// C++20 coroutines from <coroutine>. The web build's libc++ (LLVM 14) has them only as the
// Coroutines TS in <experimental/coroutine>; there the names the engine uses are brought into std.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace std
#endif
