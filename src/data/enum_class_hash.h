// EnumClassHash: hashes an enumeration by its integer value, for unordered maps keyed by one.
#pragma once

#include <cstddef>
#include <type_traits>

struct EnumClassHash {
    template <typename T>
    std::size_t operator()(T t) const noexcept {
        static_assert(std::is_enum_v<T>, "EnumClassHash is for enumerations");
        return static_cast<std::size_t>(t);
    }
};
