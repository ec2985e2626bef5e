#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

// Where a long computation reports how far it has come: `done` of `total` steps. A non-owning
// reference to any callable taking (done, total), as cheap to pass as two pointers; empty by
// default, when nobody listens. The callable must outlive every call made through the sink, as
// a temporary passed straight to the computation does.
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
        call_([](void* object, int32_t done, int32_t total) {
          (*static_cast<std::remove_reference_t<Callable>*>(object))(done, total);
        }) {}

  explicit operator bool() const { return call_ != nullptr; }
  void operator()(int32_t done, int32_t total) const { call_(object_, done, total); }

 private:
  void* object_ = nullptr;
  void (*call_)(void*, int32_t, int32_t) = nullptr;
};
