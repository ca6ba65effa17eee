#pragma once

#include <functional>

// A two-way view of a value owned elsewhere: a child view reads and writes its owner's state
// through it.
template <typename T>
struct Binding {
    std::function<T()> get;
    std::function<void(T)> set;
};
