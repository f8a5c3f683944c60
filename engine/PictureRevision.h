#pragma once
// A count of the changes to anything a frame draws. Every setter that can change a frame's picture
// notes it, so a frame gate that saw the same count knows the picture is the one it has, without
// walking the tree. A note too many costs a walk; a note missed would leave a stale screen, which
// the gate's audit catches in the tests.
#include <cstdint>

namespace engine {

namespace detail {
inline std::uint64_t g_pictureRevision = 0;
} // namespace detail

inline void notePictureChange()
{
    ++detail::g_pictureRevision;
}

inline std::uint64_t pictureRevision()
{
    return detail::g_pictureRevision;
}

} // namespace engine
