#pragma once

#include <cstddef>
#include <functional>
#include <string>

// True in the AddressSanitizer build, which reserves terabytes of address space for itself: an
// address-space limit cannot work there, and the tests that need one skip.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizerBuild = true;
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif
#else
inline constexpr bool kAddressSanitizerBuild = false;
#endif

// Runs `body` in a forked child process whose address space may grow by no more than
// `extraBytes` beyond what it holds at the fork, so that a reader that keeps too much fails
// there instead of swapping the machine. Returns what the body returned (empty for success),
// or what went wrong in the child: an exception that escaped, a signal, a lost child.
std::string RunUnderMemoryLimit(size_t extraBytes, const std::function<std::string()>& body);

// Bytes of address space the process holds now.
size_t AddressSpaceInUse();
