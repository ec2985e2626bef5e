// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

// Where a long computation reports how far it has come: `done` of `total` steps. A non-owning
// reference to any callable taking (done, total), as cheap to pass as two pointers; empty by
// default, when nobody listens. The callable must outlive every call made through the sink, as
// a temporary passed straight to the computation does.
//
// A callable may return the next `done` it wants to hear of (a progress bar that moves only
// when it reaches another pixel), so that the computation can run the steps in between without
// stopping to report them; one that returns nothing hears of every step.
class ProgressSink {
 public:
  ProgressSink() = default;

  template <typename Callable>
  requires(!std::is_same_v<std::remove_cvref_t<Callable>, ProgressSink> &&
           std::is_object_v<std::remove_reference_t<Callable>> &&
           std::is_invocable_v<Callable&, int32_t, int32_t>)
      // Implicit, so that a caller passes its callable where a sink is asked for.
      // NOLINTNEXTLINE(google-explicit-constructor)
      ProgressSink(Callable&& callable)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* object, int32_t done, int32_t total) -> int32_t {
          auto& target = *static_cast<std::remove_reference_t<Callable>*>(object);
          if constexpr (std::is_void_v<std::invoke_result_t<Callable&, int32_t, int32_t>>) {
            target(done, total);
            return done + 1;
          } else {
            return static_cast<int32_t>(target(done, total));
          }
        }) {}

  explicit operator bool() const { return call_ != nullptr; }
  // Reports `done` of `total`; returns the next `done` the listener wants to hear of (above
  // `done`; `total` or more when it wants no more).
  int32_t operator()(int32_t done, int32_t total) const { return call_(object_, done, total); }

 private:
  void* object_ = nullptr;
  int32_t (*call_)(void*, int32_t, int32_t) = nullptr;
};
