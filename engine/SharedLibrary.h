#pragma once
// A library opened when first needed instead of linked at start, and its calls found by name.
#include <dlfcn.h>

namespace engine {

// By its soname, kept for the life of the process; null when it is not installed.
inline void* openSharedLibrary(const char* soname)
{
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

template <typename Function> bool findCall(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace engine
