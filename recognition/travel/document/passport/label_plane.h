// A page-sized plane of 16-bit labels whose resize leaves the new labels
// unset: a page is a few megabytes, and each step that sizes a plane
// writes every label it reads afterwards, so zeroing it first would only
// be written over. assign(n, v) still sets every label.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace mirrit::travel {

template <class T>
struct UnsetOnResizeAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UnsetOnResizeAllocator<U>;
  };
  UnsetOnResizeAllocator() = default;
  template <class U>
  UnsetOnResizeAllocator(const UnsetOnResizeAllocator<U>&) noexcept {}
  // Default-initialised, which for an integer leaves it unset.
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using LabelPlane = std::vector<std::int16_t, UnsetOnResizeAllocator<std::int16_t>>;

}  // namespace mirrit::travel
