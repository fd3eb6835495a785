// Handles that stand in for objects handed to scripts: an odd number in place of a pointer,
// never reused, so a handle whose object has gone resolves to nothing instead of to freed
// memory or to a newer object. One registry per object type.
#pragma once
#include <cstdint>
#include <unordered_map>

template <class T>
class localObjectHandles {
public:
    // True for a handle, false for a plain (even) pointer.
    static bool isHandle(const void* object) { return (reinterpret_cast<std::uintptr_t>(object) & 1u) != 0; }
    // The object's handle; `handle` is the object's own number, 0 until the first call.
    static void* get(T* object, std::uint64_t& handle)
    {
        if (handle == 0) {
            handle = ++last();
            live()[handle] = object;
        }
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle << 1 | 1u));
    }
    // The live object of a handle, or null when it has gone.
    static T* find(const void* object)
    {
        const auto found = live().find(reinterpret_cast<std::uintptr_t>(object) >> 1);
        return found == live().end() ? nullptr : found->second;
    }
    // Called as the object ends (handle 0: it never had one).
    static void forget(std::uint64_t handle)
    {
        if (handle != 0) live().erase(handle);
    }

private:
    static std::unordered_map<std::uint64_t, T*>& live()
    {
        static auto* objects = new std::unordered_map<std::uint64_t, T*>; // outlives every object
        return *objects;
    }
    static std::uint64_t& last()
    {
        static std::uint64_t number = 0;
        return number;
    }
};
