// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// True in the AddressSanitizer build, which reserves terabytes of address space for itself: an
// address-space limit cannot work there, and the tests that need one skip or guard otherwise.
#if defined(__SANITIZE_ADDRESS__)
#define LINWERK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINWERK_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef LINWERK_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizerBuild = true;
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif

// Why an address-space limit cannot be tested here, empty when it can: an outer limit is in
// force (ulimit -v), which the child cannot raise and which may cut in before the one the test
// sets. Tests that need their limit skip with this reason.
std::string OuterAddressSpaceLimit();

// Runs `body` in a forked child process and returns what it returned (empty for success), or
// what went wrong in the child: an exception that escaped, a signal, a lost child.
std::string RunInChild(const std::function<std::string()>& body);

// Makes this process (a child of RunInChild) one that may start no other process or thread:
// RLIMIT_NPROC 1, as user nobody when it runs as root, whom no process limit binds. Returns why
// it cannot, empty when it did.
std::string LimitToOneProcess();

// Runs `body` in a forked child process whose address space may grow by no more than
// `extraBytes` beyond what it holds at the fork, so that a reader that keeps too much fails
// there instead of swapping the machine. Returns what the body returned (empty for success),
// or what went wrong in the child: an exception that escaped, a signal, a lost child. Under
// AddressSanitizer the child runs without the limit; a test that runs there needs a guard of
// its own (such as the sanitizer's max_allocation_size_mb).
std::string RunUnderMemoryLimit(size_t extraBytes, const std::function<std::string()>& body);

// Bytes of address space the process holds now.
size_t AddressSpaceInUse();
